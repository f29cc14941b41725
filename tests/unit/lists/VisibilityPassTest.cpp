// The lists' shared visibility pass with its memo: a pass over unchanged entries in an unchanged world is
// skipped, and every change that could move an entry across the band runs it again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "lists/VisibilityPass.h"
#include "support/CaseNames.h"

namespace {

// A bare entry for the pass: counts its switches.
struct Probe : engine::Component {
  // Set by the pass, not by the probe: the band cases read it afterwards to see whether an entry
  // counts as inside.
  bool enPantalla = false;
  int switches = 0;
  // Both directions raise the same counter, so the tests measure how often the pass switched an
  // entry and read the direction from enPantalla.
  void ActivaElementos() { ++switches; }
  void DesactivaElementos() { ++switches; }
  static void Describe(engine::TypeInfo<Probe>&) {}
};

// Members are destroyed in reverse order, so the pass and the references go before the world, and
// the world before the registry it was built from.
struct Lists {
  engine::TypeRegistry registry;
  std::unique_ptr<engine::World> world;
  std::vector<engine::Ref<Probe>> entries;
  std::vector<engine::Ref<Probe>> others;
  padshelf::VisibilityPass pass;
  // Run takes both by reference and writes the band into them: sup becomes 960 at first and 2400
  // after the resize to 1080 x 2400.
  float sup = 0, inf = 0;

  Lists() {
    engine::Log::SetEcho(false);
    engine::RegisterEngineTypes(registry);
    registry.Add<Probe>("Probe");
    world = std::make_unique<engine::World>(registry);
    // 100 and 500 lie below the upper edge of 960, while 2000 lies beyond it, which leaves the
    // third entry free to be moved into the band.
    for (float y : {100.0f, 500.0f, 2000.0f}) entries.emplace_back(Add(y));
    others.emplace_back(Add(300));
    world->Tick(0.1f);
  }
  Probe* Add(float y) {
    engine::GameObject* o = world->CreateObject("p");
    // Both anchors sit on one corner, so the anchored position counts from that corner and y is
    // the entry's height.
    o->rect().SetAnchorMin({0, 0});
    o->rect().SetAnchorMax({0, 0});
    o->rect().SetAnchoredPosition({100, y});
    return o->AddComponent<Probe>();
  }
  // Sums over entries alone; switches of the probe in others are not counted, so the AnotherList
  // case measures just the second pass over entries.
  int Switches() const {
    int n = 0;
    for (const auto& e : entries) n += e->switches;
    return n;
  }
};

struct PassCase {
  const char* name;
  std::function<void(Lists&)> change;
  bool runs;
  std::function<void(Lists&)> check = nullptr;
  // After moves alone the pass switches only the entries that entered or left the band; -1: all.
  int switched = -1;
};
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class VisibilityPassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(VisibilityPassTest, RunsAgainOnlyWhenSomethingChanged) {
  Lists lists;
  lists.pass.Run(*lists.world, lists.entries, lists.sup, lists.inf);
  // The first pass has no memo to rely on and switches each of the three entries once.
  ASSERT_EQ(lists.Switches(), 3);
  GetParam().change(lists);
  // Taken after the change, so that whatever the change itself switched stays out of the
  // difference.
  const int before = lists.Switches();
  lists.pass.Run(*lists.world, lists.entries, lists.sup, lists.inf);
  // The size is read after the change too: EntryAdded has four entries by now and expects four
  // switches.
  const int all = GetParam().switched >= 0 ? GetParam().switched : static_cast<int>(lists.entries.size());
  EXPECT_EQ(lists.Switches() - before, GetParam().runs ? all : 0);
  if (GetParam().check) GetParam().check(lists);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, VisibilityPassTest,
    ::testing::Values(
        PassCase{"NothingChanged", [](Lists&) {}, false},
        PassCase{"AFrameWithoutChanges", [](Lists& l) { l.world->Tick(0.1f); }, false},
        PassCase{"EntryMovedIntoTheBand",
                 [](Lists& l) {
                   // From 2000 down to 700 the entry crosses the edge at 960; the other two keep
                   // their side, hence one switch.
                   l.entries[2]->gameObject().rect().SetAnchoredPosition({100, 700});
                 },
                 true, [](Lists& l) { EXPECT_TRUE(l.entries[2]->enPantalla); }, 1},
        PassCase{"EntryHidden", [](Lists& l) { l.entries[0]->gameObject().SetActive(false); }, true},
        PassCase{"ScreenResized", [](Lists& l) { l.world->SetScreenSize(1080, 2400); }, true,
                 [](Lists& l) { EXPECT_EQ(l.sup, 2400); }},
        PassCase{"BandChangedByHand", [](Lists& l) { l.sup = 10; }, true,
                 [](Lists& l) { EXPECT_EQ(l.sup, 960); }},
        PassCase{"AnotherList", [](Lists& l) { l.pass.Run(*l.world, l.others, l.sup, l.inf); }, true},
        PassCase{"EntryAdded", [](Lists& l) { l.entries.emplace_back(l.Add(10)); }, true},
        PassCase{"InnerChange",
                 [](Lists& l) {
                   // The stamp's growth tells how many changes the creation and the hiding
                   // recorded. Declaring exactly that number as inner lets the pass be skipped; a
                   // smaller number would leave changes that count.
                   const unsigned long long before = l.world->changeStamp();
                   l.world->CreateObject("inner", &l.entries[0]->gameObject())->SetActive(false);
                   l.world->NoteInnerChanges(l.world->changeStamp() - before);
                 },
                 false},
        PassCase{"InnerChangeAndAMove",
                 [](Lists& l) {
                   // One change is declared inner and the move comes on top of it. The pass must
                   // run, and as switched stays -1, it is expected to switch the three entries,
                   // not just the moved one.
                   l.world->NoteChange();
                   l.world->NoteInnerChanges(1);
                   l.entries[2]->gameObject().rect().SetAnchoredPosition({100, 700});
                 },
                 true, [](Lists& l) { EXPECT_TRUE(l.entries[2]->enPantalla); }}),
    padshelf_test::CaseNamer());

}  // namespace
