// Lifecycle order, activation, destruction and absent references.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "support/Recorder.h"

using namespace engine;
using padshelf_test::Recorder;
using padshelf_test::TestWorld;
using testing::ElementsAre;

namespace {

// Runs small scenes of Recorder components through a World and compares the journal of their
// lifecycle calls with the expected order. BuildScene sets up the common tree, the tests then
// activate, disable, destroy or load, and Tick advances the frame in which deferred work happens.
// The journal is shared, so a test that cares only about later calls clears it first. Calls()
// leaves out the Update entries, and Calls(true) includes them.
class Lifecycle : public ::testing::Test, public TestWorld {
 protected:
  // root(a) -> child(b); a second root(c), inactive.
  void BuildScene() {
    // Until EndSceneBuild the lifecycle calls are held back. That is why other can be switched off
    // after its recorder was added and still leave no c.Awake in the journal.
    w().BeginSceneBuild();
    root = w().CreateObject("root");
    child = w().CreateObject("child", root);
    other = w().CreateObject("other");
    a = AddRecorder(root, "a");
    b = AddRecorder(child, "b");
    c = AddRecorder(other, "c");
    other->SetActive(false);
    w().EndSceneBuild();
  }
  // Plain pointers to objects the world owns. After a destruction they must not be followed, so
  // tests watch a Ref instead.
  GameObject *root = nullptr, *child = nullptr, *other = nullptr;
  Recorder *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(Lifecycle, SceneCreatesEveryShownComponentBeforeAnyStart) {
  BuildScene();
  EXPECT_THAT(Calls(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
  w().Tick(0.1f);
  // Both Starts come before the first Update, so an Update may count on its neighbours having
  // started.
  EXPECT_THAT(Calls(true), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                       "a.Update", "b.Update"));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedWhenFirstActivated) {
  BuildScene();
  w().Tick(0.1f);
  padshelf_test::Journal().clear();
  other->SetActive(true);
  EXPECT_THAT(Calls(), ElementsAre("c.Awake", "c.OnEnable"));
  w().Tick(0.1f);
  // Start waits for the next Tick, even for an object activated in the middle of a running scene.
  EXPECT_THAT(Calls(), ElementsAre("c.Awake", "c.OnEnable", "c.Start"));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReactivationEnablesIt) {
  BuildScene();
  w().Tick(0.1f);
  padshelf_test::Journal().clear();
  root->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  w().Tick(0.1f);  // no updates while hidden
  root->SetActive(true);
  // Updates are included in this list, so their absence proves that the hidden frame ran none.
  // Coming back repeats OnEnable but neither Awake nor Start.
  EXPECT_THAT(Calls(true), ElementsAre("a.OnDisable", "b.OnDisable", "a.OnEnable", "b.OnEnable"));
  root->SetActive(true);  // same state: nothing happens
  EXPECT_EQ(Calls(true).size(), 4u);
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndEnablingCallsOnEnable) {
  BuildScene();
  // Disabled before its first frame, b misses Start as well; it gets it once, after being enabled
  // below.
  b->SetEnabled(false);
  w().Tick(0.1f);
  EXPECT_THAT(Calls(true), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "b.OnDisable",
                                       "a.Start", "a.Update"));
  padshelf_test::Journal().clear();
  b->SetEnabled(true);
  w().Tick(0.1f);
  EXPECT_THAT(Calls(true), ElementsAre("b.OnEnable", "b.Start", "a.Update", "b.Update"));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndSkipsStart) {
  BuildScene();
  w().Destroy(root);
  // The child is watched although the root is destroyed: the whole subtree must go, with the
  // OnDisable calls before the first OnDestroy.
  Ref<GameObject> ref(child);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  w().Tick(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_THAT(Calls(true), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.OnDisable",
                                       "b.OnDisable", "a.OnDestroy", "b.OnDestroy"));
}

TEST_F(Lifecycle, DestroyImmediateRemovesAtOnceAndTwiceIsHarmless) {
  BuildScene();
  Ref<Recorder> refB(b);
  w().Destroy(child);
  w().Destroy(child);
  // The immediate call overtakes the two pending ones, so the reference and the child count change
  // before any Tick.
  w().DestroyImmediate(child);
  EXPECT_FALSE(refB);
  EXPECT_EQ(root->childCount(), 0);
  w().Tick(0.1f);  // the pending Destroy finds nothing left
  EXPECT_EQ(std::count(padshelf_test::Journal().begin(), padshelf_test::Journal().end(), "b.OnDestroy"), 1);
}

TEST_F(Lifecycle, DelayedDestroyRemovesAfterTheDelay) {
  BuildScene();
  Ref<GameObject> ref(other);
  w().Destroy(other, 0.25f);
  // Two ticks make 0.2 s, short of the 0.25 s delay; the third reaches 0.3 s.
  w().Tick(0.1f);
  w().Tick(0.1f);
  EXPECT_TRUE(ref);
  w().Tick(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ReadingThroughAnAbsentReferenceIsLoggedAndTheFrameGoesOn) {
  struct Reader : Component {
    Ref<Recorder> target;
    int reads = 0;
    void Update() override {
      // Counted before the failing access, so two reads after two ticks show that the error ended
      // just that one call and the component was updated again.
      ++reads;
      target->Ping();
    }
    static void Describe(TypeInfo<Reader>& t) { t.field("target", &Reader::target); }
  };
  registry.Add<Reader>("Reader");
  BuildScene();
  auto* reader = w().CreateObject("reader")->AddComponent<Reader>();
  reader->target = b;
  w().DestroyImmediate(child);
  w().Tick(0.1f);
  w().Tick(0.1f);
  EXPECT_EQ(reader->reads, 2);
  EXPECT_TRUE(Log::Contains("absent reference"));
  EXPECT_THAT(Calls(true), testing::Contains("a.Update"));
}

TEST_F(Lifecycle, SingletonRuleDestroyingItsOwnObjectInAwakeStillRunsTheRestOfAwake) {
  struct Single : Component, engine::Singleton<Single> {
    bool claimed = false;
    bool finishedAwake = false;
    void Awake() override {
      // For the second instance this returns false and marks its object for destruction. The
      // removal waits for the end of the frame, so the next line still runs on a live component.
      claimed = ClaimInstance();
      finishedAwake = true;
    }
    static void Describe(TypeInfo<Single>& t) { t.singleton(&InstanceIn); }
  };
  registry.Add<Single>("Single");
  auto* first = w().CreateObject("first")->AddComponent<Single>();
  auto* second = w().CreateObject("second")->AddComponent<Single>();
  Ref<Single> secondRef(second);
  EXPECT_TRUE(first->claimed);
  EXPECT_FALSE(second->claimed);
  EXPECT_TRUE(second->finishedAwake);
  w().Tick(0.1f);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(w().Statics<Single::Statics>().instance.get(), first);
  EXPECT_EQ(Single::InstanceIn(w()), first);
}

TEST_F(Lifecycle, StaticsAreFreshInEveryWorld) {
  struct S {
    int value = 1;
  };
  // Statics are kept per World, by type, so changing them here cannot leak into another World on
  // the same registry.
  w().Statics<S>().value = 5;
  World another(registry);
  EXPECT_EQ(another.Statics<S>().value, 1);
}

TEST_F(Lifecycle, LoadSceneKeepsOnlyMarkedRoots) {
  BuildScene();
  w().DontDestroyOnLoad(root);
  w().DontDestroyOnLoad(child);  // not a root: no effect
  Ref<GameObject> kept(root), gone(other);
  std::string loaded;
  // Stands in for reading a scene file: it notes the requested name and creates one root, and the
  // empty result means success.
  w().SetSceneLoader([&](World& world, const std::string& name) -> Result<> {
    loaded = name;
    world.CreateObject("fresh");
    return {};
  });
  w().LoadScene("next");
  w().Tick(0.1f);
  EXPECT_EQ(loaded, "next");
  EXPECT_TRUE(kept);
  EXPECT_FALSE(gone);
  EXPECT_NE(w().FindPath("/fresh"), nullptr);
}

}  // namespace
