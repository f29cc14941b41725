// Template copies: values copied, internal references remapped, outside references kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Event.h"
#include "support/Recorder.h"

using namespace engine;
using padshelf_test::Recorder;
using padshelf_test::TestWorld;
using testing::ElementsAre;

namespace {

// A plain record, not a component. Its reference sits inside a list of records, so copying has to
// look two levels down to remap it.
struct Item {
  std::string name;
  Ref<GameObject> icon;
  static void Describe(RecordInfo<Item>& r) { r.field("name", &Item::name).field("icon", &Item::icon); }
};

struct Holder : Component {
  std::vector<Ref<GameObject>> objects;
  std::vector<Item> items;
  Event onPress;
  static void Describe(TypeInfo<Holder>& t) {
    t.field("objects", &Holder::objects).field("items", &Holder::items).field("onPress", &Holder::onPress);
  }
};

class Copies : public ::testing::Test, public TestWorld {
 protected:
  Copies() {
    // Holder exists only in these tests, so it is registered here, before the first one is added.
    registry.Add<Holder>("Holder");
    outside = w().CreateObject("outside");
    tmpl = w().CreateTemplate("Entry");
    icon = w().CreateObject("Icon", tmpl);
    tmpl->rect().SetSizeDelta({200, 50});
    rec = tmpl->AddComponent<Recorder>();
    rec->label = "entry";
    // References run down to the child, back to the component itself and, from the holder, up to
    // the root, so remapping cannot depend on the order in which objects are copied.
    rec->other = icon;
    rec->peer = rec;
    holder = icon->AddComponent<Holder>();
    // One slot for each case: inside the copied tree, outside it, and empty.
    holder->objects = {Ref<GameObject>(tmpl), Ref<GameObject>(outside), nullptr};
    holder->items = {{"a", Ref<GameObject>(icon)}};
    // A stored call names its component and method as text, while a listener is code. The two are
    // treated differently when copied.
    holder->onPress.calls.push_back({Ref<GameObject>(tmpl), "Recorder", "Ping", {}});
    holder->onPress.AddListener([] {});
  }
  GameObject *outside, *tmpl, *icon;
  Recorder* rec;
  Holder* holder;
};

TEST_F(Copies, TemplatesGetNoLifecycleCalls) {
  w().Tick(0.1f);
  EXPECT_TRUE(TestWorld::Calls(true).empty());
  EXPECT_TRUE(tmpl->isTemplate());
}

TEST_F(Copies, CopyIsCreatedInsideTheCallAndStartsNextFrame) {
  GameObject* copy = w().Instantiate(*tmpl, outside);
  // No tick has run yet, so both calls were made inside Instantiate. Start joins the list only
  // after the tick below.
  EXPECT_THAT(TestWorld::Calls(), ElementsAre("entry.Awake", "entry.OnEnable"));
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_EQ(copy->parent(), outside);
  w().Tick(0.1f);
  EXPECT_THAT(TestWorld::Calls(), ElementsAre("entry.Awake", "entry.OnEnable", "entry.Start"));
}

TEST_F(Copies, ValuesAreCopiedAndInternalReferencesRemapped) {
  rec->pings = 4;  // components may write into a template before copying
  GameObject* copy = w().Instantiate(*tmpl);
  auto* r = copy->GetComponent<Recorder>();
  // The copy keeps the child order, so its first child is the counterpart of icon.
  GameObject* copyIcon = copy->GetChild(0);
  ASSERT_NE(r, rec);
  EXPECT_EQ(r->pings, 4);
  EXPECT_EQ(r->other.get(), copyIcon);
  // peer points to a component and not an object, so it must lead to the copied component.
  EXPECT_EQ(r->peer.get(), r);
  auto* h = copyIcon->GetComponent<Holder>();
  EXPECT_EQ(h->objects[0].get(), copy);
  EXPECT_EQ(h->objects[1].get(), outside);  // outside the tree: kept
  EXPECT_FALSE(h->objects[2]);
  EXPECT_EQ(h->items[0].icon.get(), copyIcon);
  EXPECT_EQ(h->onPress.calls[0].target.get(), copy);
  EXPECT_EQ(h->onPress.listenerCount(), 0u);  // code listeners stay with the original
  EXPECT_EQ(copy->rect().sizeDelta(), (Vector2{200, 50}));
  // The original is untouched.
  EXPECT_EQ(rec->other.get(), icon);
}

TEST_F(Copies, BoundCallsOfACopyReachTheCopy) {
  GameObject* copy = w().Instantiate(*tmpl);
  // The stored call targets the copied root, so Ping raises its count from 0 to 1 while the
  // template stays at 0. A target left unmapped would give the reverse.
  copy->GetChild(0)->GetComponent<Holder>()->onPress.Invoke();
  EXPECT_EQ(copy->GetComponent<Recorder>()->pings, 1);
  EXPECT_EQ(rec->pings, 0);
}

TEST_F(Copies, AReferenceToADestroyedObjectCopiesAsAbsent) {
  GameObject* doomed = w().CreateObject("doomed");
  // This slot held outside, which is kept on copying. Replacing it with an object destroyed before
  // the copy shows that a dead reference comes out empty.
  holder->objects[1] = doomed;
  w().DestroyImmediate(doomed);
  GameObject* copy = w().Instantiate(*tmpl);
  EXPECT_FALSE(copy->GetChild(0)->GetComponent<Holder>()->objects[1]);
}

TEST_F(Copies, InactiveCopyIsCreatedWhenActivated) {
  // The copy takes over the inactive state, so Awake is held back as well as OnEnable, and both
  // run once it is activated.
  tmpl->SetActive(false);
  GameObject* copy = w().Instantiate(*tmpl);
  EXPECT_TRUE(TestWorld::Calls().empty());
  copy->SetActive(true);
  EXPECT_THAT(TestWorld::Calls(), ElementsAre("entry.Awake", "entry.OnEnable"));
}

TEST_F(Copies, CopyAtAPositionPutsItsPivotThere) {
  // There is no parent, and all three coordinates must read back unchanged, z included.
  GameObject* copy = w().Instantiate(*tmpl, nullptr, Vector3{100, 200, 5});
  Vector3 p = copy->rect().position();
  EXPECT_FLOAT_EQ(p.x, 100);
  EXPECT_FLOAT_EQ(p.y, 200);
  EXPECT_FLOAT_EQ(p.z, 5);
}

}  // namespace
