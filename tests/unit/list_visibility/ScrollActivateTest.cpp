// The scroll visibility manager and element in a small world: the initial check half a second after
// the start, the vertical and horizontal bands (bounds inside), entries inactive at the check, and the
// pivot rules of both directions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "list_visibility/ListVisibilityTypes.h"
#include "list_visibility/ScrollActivateElement.h"
#include "list_visibility/ScrollActivateManager.h"

namespace {

using padshelf::ScrollActivateElement;
using padshelf::ScrollActivateManager;
using Orientacion = ScrollActivateManager::TIPO_ORIENTACION;

// Checks which list entries are switched off outside the screen and how their pivots change. Build
// makes a 540 by 960 world with a list, its entries and the manager, then places the entries.
// Frames advances time in steps of 0.1 s, and the tests read the flags left on the manager and the
// elements. Since the first check waits half a second, tests run seven steps (0.7 s) before they
// rely on its result.
constexpr float kStep = 0.1f;

// The constructor leaves a world without objects and manager_ null, so a test has to call Build
// before it reads the manager.
class ScrollActivateTest : public ::testing::Test {
 protected:
  ScrollActivateTest() {
    engine::Log::SetEcho(false);
    engine::RegisterEngineTypes(registry_);
    padshelf::RegisterListVisibilityTypes(registry_);
    world_ = std::make_unique<engine::World>(registry_);
    world_->SetScreenSize(540, 960);
  }

  struct Entry {
    engine::GameObject* object;
    ScrollActivateElement* element;
    engine::GameObject* part;
  };

  // A list with one entry per position (world position of the entry's pivot).
  std::vector<Entry> Build(Orientacion orientacion, const std::vector<engine::Vector2>& at,
                           std::size_t inactive = SIZE_MAX) {
    // The orientation, the container and the parts to hide are filled in before the first Tick, so
    // the manager never runs with half-set fields.
    world_->BeginSceneBuild();
    engine::GameObject* list = world_->CreateObject("Lista");
    list->rect().SetSizeDelta({540, 960});
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < at.size(); ++i) {
      engine::GameObject* o = world_->CreateObject("Entrada", list);
      o->rect().SetAnchorMin({0, 0});
      o->rect().SetAnchorMax({0, 0});
      o->rect().SetSizeDelta({100, 100});
      o->AddComponent<engine::Image>();
      o->AddComponent<engine::Button>();
      engine::GameObject* part = world_->CreateObject("Texto", o);
      auto* element = o->AddComponent<ScrollActivateElement>();
      element->objetosOcultar.emplace_back(part);
      entries.push_back({o, element, part});
      // The default SIZE_MAX matches no index, so an entry starts inactive only when a test names
      // its index.
      if (i == inactive) o->SetActive(false);
    }
    manager_ = list->AddComponent<ScrollActivateManager>();
    manager_->orientacion = orientacion;
    manager_->contenedorBotones = list;
    world_->EndSceneBuild();
    for (std::size_t i = 0; i < at.size(); ++i) Move(entries[i], at[i]);
    return entries;
  }
  void Move(const Entry& e, engine::Vector2 to) {
    e.object->rect().SetPosition(engine::Vector3{to.x, to.y, 0});
    world_->UpdateLayout();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Tick(kStep);
  }
  // True needs the image, the button and the child part on together; a single one switched off
  // gives false. The entry's own active state is not part of the answer.
  static bool On(const Entry& e) {
    return e.object->GetComponent<engine::Image>()->enabled() &&
           e.object->GetComponent<engine::Button>()->enabled() && e.part->activeSelf();
  }

  engine::TypeRegistry registry_;
  // Declared after registry_, so it is destroyed before the registry it was built from. It also
  // owns the objects behind the raw pointers in Entry and manager_.
  std::unique_ptr<engine::World> world_;
  ScrollActivateManager* manager_ = nullptr;
};

TEST_F(ScrollActivateTest, VerticalBandCountsItsBoundsInsideFromHalfASecondOn) {
  auto entries = Build(Orientacion::VERTICAL, {{50, 0}, {50, 960}, {50, 961}, {50, -1}, {5000, 480}});
  Frames(4);  // 0.4 s: nothing switched yet
  EXPECT_FALSE(manager_->puedeOptimizar);
  for (const auto& e : entries) EXPECT_TRUE(On(e));
  // Seven steps in total reach 0.7 s, clear of the half second, so rounding in the summed 0.1f
  // steps cannot decide the result.
  Frames(3);
  ASSERT_TRUE(manager_->puedeOptimizar);
  EXPECT_EQ(manager_->numeroBotones, 5);
  const bool inside[] = {true, true, false, false, true};  // x does not matter
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].element->enPantalla, inside[i]);
    EXPECT_EQ(On(entries[i]), inside[i]);
    EXPECT_TRUE(entries[i].object->activeSelf());  // the entry itself is never hidden
  }
  EXPECT_EQ(manager_->limiteSupScroll, 960);
  EXPECT_EQ(manager_->limiteInfScroll, 0);
}

// The second and third entries have y values of 5000 and -300, far off the screen, yet count as
// inside because their x values, 0 and 540, are the bounds themselves. One unit further, at -1 and
// 541, an entry is out.
TEST_F(ScrollActivateTest, HorizontalBandLooksAtXOnly) {
  auto entries = Build(Orientacion::HORIZONTAL, {{-1, 50}, {0, 5000}, {540, -300}, {541, 50}});
  Frames(7);
  const bool inside[] = {false, true, true, false};
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].element->enPantalla, inside[i]) << i;
  // The "Left" limit holds the larger x, the screen width, and the "Right" limit holds 0.
  EXPECT_EQ(manager_->limiteLeftScroll, 540);
  EXPECT_EQ(manager_->limiteRightScroll, 0);
}

TEST_F(ScrollActivateTest, EntriesInactiveAtTheCheckAreNotWatched) {
  auto entries = Build(Orientacion::VERTICAL, {{50, 100}, {50, 2000}}, 1);
  Frames(7);
  // Activated after the check, this entry is not added to the count, so its flags keep their
  // starting values.
  entries[1].object->SetActive(true);
  Frames(2);
  EXPECT_EQ(manager_->numeroBotones, 1);
  EXPECT_FALSE(entries[1].element->enPantalla);
  EXPECT_TRUE(On(entries[1]));  // never switched off, although it lies above the screen
  EXPECT_FALSE(entries[1].element->empieza);
}

// At the check the dividing line is half the height: 480 itself gives no flag, 100 gives the min
// flag and 900 the max flag. Later the lines are 240 and 720, both inclusive, and crossing to the
// other side clears the opposite flag.
TEST_F(ScrollActivateTest, VerticalPivotsFollowHalvesAtTheCheckAndQuartersAfter) {
  auto entries = Build(Orientacion::VERTICAL, {{50, 480}, {50, 100}, {50, 900}});
  Frames(7);
  const Entry& middle = entries[0];
  EXPECT_FALSE(middle.element->pivotEnMinVertical);
  EXPECT_FALSE(middle.element->pivotEnMaxVertical);
  EXPECT_EQ(entries[1].object->rect().pivot(), (engine::Vector2{0.5f, 1}));
  EXPECT_TRUE(entries[1].element->pivotEnMinVertical);
  EXPECT_EQ(entries[2].object->rect().pivot(), (engine::Vector2{0.5f, 0}));
  EXPECT_TRUE(entries[2].element->pivotEnMaxVertical);

  Move(middle, {50, 300});  // below half but above a quarter: no change yet
  Frames(1);
  EXPECT_EQ(middle.object->rect().pivot(), (engine::Vector2{0.5f, 0.5f}));
  Move(middle, {50, 720});  // three quarters: (0.5, 0) without any earlier flag
  Frames(1);
  EXPECT_EQ(middle.object->rect().pivot(), (engine::Vector2{0.5f, 0}));
  EXPECT_TRUE(middle.element->pivotEnMaxVertical);
  Move(middle, {50, 240});  // a quarter: (0.5, 1)
  Frames(1);
  EXPECT_EQ(middle.object->rect().pivot(), (engine::Vector2{0.5f, 1}));
  EXPECT_TRUE(middle.element->pivotEnMinVertical);
  EXPECT_FALSE(middle.element->pivotEnMaxVertical);
}

TEST_F(ScrollActivateTest, HorizontalPivotsSwapSidesOnlyOnceOneWasGiven) {
  auto entries = Build(Orientacion::HORIZONTAL, {{270, 50}, {100, 50}});
  Frames(7);
  const Entry& middle = entries[0];
  const Entry& left = entries[1];
  EXPECT_EQ(left.object->rect().pivot(), (engine::Vector2{1, 0.5f}));
  // 270 is exactly half of 540, so the check gave this entry no side, and even positions near both
  // edges leave its pivot centred.
  for (float x : {10.0f, 530.0f}) {
    Move(middle, {x, 50});
    Frames(1);
    EXPECT_EQ(middle.object->rect().pivot(), (engine::Vector2{0.5f, 0.5f})) << x;  // never changes
  }
  // 400 lies past the half, 270, but short of three quarters, 405, so the horizontal swap does not
  // wait for the outer quarter as the vertical one does.
  Move(left, {400, 50});
  Frames(1);
  EXPECT_EQ(left.object->rect().pivot(), (engine::Vector2{0, 0.5f}));
  EXPECT_TRUE(left.element->pivotEnMaxHorizontal);
  EXPECT_FALSE(left.element->pivotEnMinHorizontal);
}

}  // namespace
