// Lifecycle order, activation, destruction and absent references.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/AutomationScript.h"
#include "engine/Log.h"
#include "engine/Runner.h"
#include "engine/Singleton.h"
#include "engine/ui/Button.h"
#include "support/Recorder.h"
#include "support/ScreenBox.h"

using namespace engine;
using padshelf_test::Recorder;
using padshelf_test::TestWorld;
using testing::ElementsAre;

namespace {

// Recorder components write their lifecycle calls to a shared journal, and the tests compare it,
// in order, with the sequence expected after activation, ticks, destruction, presses or script
// commands. Calls() leaves out the Update entries and Calls(true) keeps them; neither clears the
// journal, so tests clear it to look at a later phase alone. Awake and OnEnable run as soon as an
// object is shown, or at the end of a scene build, while Start waits for the next Tick or for a
// press that comes sooner. Tests that run scripts pair a Runner with a small host that answers for
// everything outside the world.
class Lifecycle : public ::testing::Test, public TestWorld {
 protected:
  // root(a) -> child(b); a second root(c), inactive.
  void BuildScene() {
    // Holds back Awake and OnEnable until EndSceneBuild, so the whole tree exists before any
    // component runs. Outside such a pair, AddComponent on an active object wakes the component at
    // once.
    w().BeginSceneBuild();
    root = w().CreateObject("root");
    child = w().CreateObject("child", root);
    other = w().CreateObject("other");
    a = AddRecorder(root, "a");
    b = AddRecorder(child, "b");
    c = AddRecorder(other, "c");
    // Must happen inside the build: hidden after it, c would already have had its Awake and
    // OnEnable.
    other->SetActive(false);
    w().EndSceneBuild();
  }
  GameObject *root = nullptr, *child = nullptr, *other = nullptr;
  Recorder *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(Lifecycle, SceneCreatesEveryShownComponentBeforeAnyStart) {
  BuildScene();
  // Awake and OnEnable come as a pair per component, parent before child, and no Start has run
  // yet.
  EXPECT_THAT(Calls(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
  w().Tick(0.1f);
  // Every Start precedes the first Update, so an Update can rely on what the other component's
  // Start set up.
  EXPECT_THAT(Calls(true), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                       "a.Update", "b.Update"));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedWhenFirstActivated) {
  BuildScene();
  w().Tick(0.1f);
  padshelf_test::Journal().clear();
  other->SetActive(true);
  // The calls arrive inside SetActive itself, with no Tick needed.
  EXPECT_THAT(Calls(), ElementsAre("c.Awake", "c.OnEnable"));
  w().Tick(0.1f);
  EXPECT_THAT(Calls(), ElementsAre("c.Awake", "c.OnEnable", "c.Start"));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReactivationEnablesIt) {
  BuildScene();
  w().Tick(0.1f);
  padshelf_test::Journal().clear();
  root->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // Hiding the parent leaves the child's own flag set, which is how reactivation knows to bring
  // the child back.
  EXPECT_TRUE(child->activeSelf());
  w().Tick(0.1f);  // no updates while hidden
  root->SetActive(true);
  // Coming back gives OnEnable alone; Awake and Start are not repeated.
  EXPECT_THAT(Calls(true), ElementsAre("a.OnDisable", "b.OnDisable", "a.OnEnable", "b.OnEnable"));
  root->SetActive(true);  // same state: nothing happens
  EXPECT_EQ(Calls(true).size(), 4u);
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndEnablingCallsOnEnable) {
  BuildScene();
  // Disabled after its OnEnable but before the first Tick, so its Start is still owed and the tick
  // below must not deliver it.
  b->SetEnabled(false);
  w().Tick(0.1f);
  EXPECT_THAT(Calls(true), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "b.OnDisable",
                                       "a.Start", "a.Update"));
  padshelf_test::Journal().clear();
  b->SetEnabled(true);
  w().Tick(0.1f);
  // The owed Start comes on the first tick after enabling, still ahead of every Update in that
  // frame.
  EXPECT_THAT(Calls(true), ElementsAre("b.OnEnable", "b.Start", "a.Update", "b.Update"));
}

// Runs script commands against the world; the host has nothing outside it.
struct BareHost : AutomationHost {
  Result<> SetNetwork(bool) override { return {}; }
  Result<> SetLanguage(const std::string&) override { return {}; }
  Result<std::vector<DumpPref>> Prefs() override { return std::vector<DumpPref>{}; }
  Result<> Screenshot(const std::filesystem::path&) override { return {}; }
};

// While outside work is pending, frames start a step apart, and the wait comes before the next
// frame: a screenshot after a frame (a script's first frame, its end) is taken at once.
TEST_F(Lifecycle, FramePacingWaitsBeforeTheNextFrameNotAfterTheLast) {
  // Logs screenshots to the same journal as the waits, so their order relative to each other can
  // be checked.
  struct ShotHost : BareHost {
    Result<> Screenshot(const std::filesystem::path&) override {
      padshelf_test::Journal().push_back("shot");
      return {};
    }
  } host;
  RunnerSettings settings;
  std::vector<std::chrono::steady_clock::time_point> deadlines;
  // Takes the place of real sleeping: the test runs without delay and sees each deadline the
  // runner asks for.
  settings.sleepUntil = [&](std::chrono::steady_clock::time_point at) {
    padshelf_test::Journal().push_back("wait");
    deadlines.push_back(at);
  };
  // One runner serves both scripts, because pacing carries over from the last frame of one run to
  // the first of the next.
  Runner runner(w(), host, settings);
  // ASSERT_TRUE returns from the enclosing function without a value, so this lambda must return
  // void.
  auto run = [&](const char* text) {
    auto script = ParseScript(text, "test");
    ASSERT_TRUE(script) << script.error().message;
    auto done = runner.Run(*script, "test");
    ASSERT_TRUE(done) << done.error().message;
  };
  const auto before = std::chrono::steady_clock::now();
  // Marks outside work as pending without starting any, which is all the pacing looks at here.
  w().mainThread().BeginWork();
  run("frames 1\nscreenshot first.png\nframes 2\nscreenshot second.png");
  // Three frames give two waits: the first frame starts at once, the second and third each wait
  // before they begin, and neither screenshot waits.
  EXPECT_THAT(padshelf_test::Journal(), ElementsAre("shot", "wait", "wait", "shot"));
  ASSERT_EQ(deadlines.size(), 2u);
  EXPECT_GE(deadlines[0] - before, std::chrono::duration<double>(settings.step));
  padshelf_test::Journal().clear();
  w().mainThread().EndWork();
  run("frames 2");  // the frame after the last one with work pending waits; the one after it does not
  EXPECT_THAT(padshelf_test::Journal(), ElementsAre("wait"));
}

// A screenshot may still be written when its command returns: the next command starts after it is
// complete, and a failed write fails the script at the screenshot's line. The last command's write
// is left to FinishWrites, which names that line too.
TEST_F(Lifecycle, EachCommandStartsAfterTheFilesOfTheOneBefore) {
  // Stands for a host whose screenshots finish later: Screenshot only notes the file, and
  // FinishWrites completes it or reports the failure.
  struct WritingHost : BareHost {
    Result<> Screenshot(const std::filesystem::path& file) override {
      padshelf_test::Journal().push_back("shot " + file.string());
      pending = file.string();
      return {};
    }
    Result<> FinishWrites() override {
      // With nothing outstanding this succeeds and leaves no entry, so the journal shows just the
      // calls that completed a file.
      if (pending.empty()) return {};
      padshelf_test::Journal().push_back("written " + pending);
      // Worked out before pending is cleared. Clearing it on failure too means one bad write is
      // reported once.
      const bool failed = pending == "bad.png";
      pending.clear();
      if (failed) return Fail("cannot write bad.png");
      return {};
    }
    void AfterUpdate() override { padshelf_test::Journal().push_back("frame"); }
    std::string pending;
  } host;
  Runner runner(w(), host);
  auto run = [&](const char* text) {
    auto script = ParseScript(text, "test");
    // EXPECT rather than ASSERT, because this lambda returns a value; a script that fails to parse
    // yields an empty result after the failure is recorded.
    EXPECT_TRUE(script) << script.error().message;
    return script ? runner.Run(*script, "test") : Result<>{};
  };
  ASSERT_TRUE(run("screenshot a.png\nframes 1\nscreenshot b.png"));
  // The first file is written before the frame runs, while b.png, from the last command, is still
  // outstanding when Run returns.
  EXPECT_THAT(padshelf_test::Journal(), ElementsAre("shot a.png", "written a.png", "frame", "shot b.png"));
  ASSERT_TRUE(runner.FinishWrites());
  EXPECT_EQ(padshelf_test::Journal().back(), "written b.png");
  EXPECT_TRUE(runner.FinishWrites());  // nothing left to wait for

  padshelf_test::Journal().clear();
  auto failed = run("frames 1\nscreenshot bad.png\nframes 1");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "script test:2: screenshot bad.png: cannot write bad.png");
  // A single frame entry shows that the third command was not run after the failed write.
  EXPECT_THAT(padshelf_test::Journal(), ElementsAre("frame", "shot bad.png", "written bad.png"));

  // Run itself succeeds, since the failure is not known until the write is waited for.
  ASSERT_TRUE(run("frames 1\nscreenshot bad.png"));
  auto last = runner.FinishWrites();
  ASSERT_FALSE(last);
  // The runner still knows the line of its last command after Run has returned.
  EXPECT_EQ(last.error().message, "script test:2: screenshot bad.png: cannot write bad.png");
}

// A screen shown between frames and pressed before the next one, as a press in the frame that
// shows it is: its components start before the press reaches them, whoever delivers the press,
// and only once; one already marked for removal gets no Start.
TEST_F(Lifecycle, APressBeforeTheNextFrameFindsTheShownComponentsStarted) {
  const struct {
    const char* route;
    const char* command;  // none: Button::Press itself
  } cases[] = {{"Button::Press", nullptr},
               {"press", "press /screen/go"},
               {"press-call", "press-call Recorder.Ping"},
               {"tap", "tap 150 150"}};
  BareHost host;
  Runner runner(w(), host);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    GameObject* screen = padshelf_test::PlaceBox(w(), "screen", w().canvasRect());
    AddRecorder(screen, "s");
    // Marked for removal once the screen is shown, to check that the early Starts pass it over.
    Recorder* doomed = AddRecorder(screen, "d");
    // The box spans 100 to 200 both ways, so the tap at 150, 150 lands in its middle.
    auto* go = padshelf_test::PlaceBox(w(), "go", {100, 100, 100, 100}, screen)->AddComponent<Button>();
    go->onClick.calls.push_back({screen, "Recorder", "Ping", {}});
    // Hidden before the first tick, so the components have had Awake but no Start when the screen
    // is shown again.
    screen->SetActive(false);
    w().Tick(0.1f);
    padshelf_test::Journal().clear();

    screen->SetActive(true);
    // Comes after the screen is shown, so the doomed recorder still gets its OnEnable; it is
    // removed at the end of the next tick.
    w().Destroy(doomed);
    if (c.command) {
      auto script = ParseScript(c.command, "test");
      ASSERT_TRUE(script) << script.error().message;
      auto done = runner.Run(*script, "test");
      ASSERT_TRUE(done) << done.error().message;
    } else {
      ASSERT_TRUE(go->Press());
    }
    // Runs the frame that would give s a second Start if the press had not settled it, and removes
    // d.
    w().Tick(0.1f);
    EXPECT_THAT(Calls(),
                ElementsAre("s.OnEnable", "d.OnEnable", "s.Start", "s.Ping", "d.OnDisable", "d.OnDestroy"));
    // Clears the way for the next route, whose path /screen/go must lead to its own button. The
    // calls this causes are wiped by the clear in the next round.
    w().DestroyImmediate(screen);
  }
}

// A recorder whose Start shows the object it names.
struct ShowsOnStart : Recorder {
  void Start() override {
    // Runs first so that s.Start is journalled before anything the shown object does.
    Recorder::Start();
    if (GameObject* o = other.get()) o->SetActive(true);
  }
  static void Describe(TypeInfo<ShowsOnStart>&) {}
};

TEST_F(Lifecycle, WhatAStartShowsBeforeAPressAlsoStartsBeforeIt) {
  w().BeginSceneBuild();
  GameObject* screen = w().CreateObject("screen");
  GameObject* panel = w().CreateObject("panel", screen);
  auto* opener = screen->AddComponent<ShowsOnStart>();
  opener->label = "s";
  opener->other = panel;
  AddRecorder(panel, "p");
  auto* go = screen->AddComponent<Button>();
  // Aims at a recorder that has not even had Awake when the button is pressed; it wakes only when
  // the screen's Start shows the panel.
  go->onClick.calls.push_back({panel, "Recorder", "Ping", {}});
  panel->SetActive(false);
  screen->SetActive(false);
  w().EndSceneBuild();
  w().Tick(0.1f);
  // Wakes s alone, because the panel's own flag is still off.
  screen->SetActive(true);
  // The press has to keep running Starts until none is owed: s.Start shows the panel, which adds
  // p.Start, and then Ping is delivered.
  ASSERT_TRUE(go->Press());
  EXPECT_THAT(Calls(),
              ElementsAre("s.Awake", "s.OnEnable", "s.Start", "p.Awake", "p.OnEnable", "p.Start", "p.Ping"));
}

// The runner's tap finds what it presses after the fresh screen's Starts: here a pop-up over it.
TEST_F(Lifecycle, ATapOnAFreshScreenPressesThePopUpItsStartShows) {
  GameObject* screen = padshelf_test::PlaceBox(w(), "screen", w().canvasRect());
  auto* opener = screen->AddComponent<ShowsOnStart>();
  opener->label = "s";
  auto* go = padshelf_test::PlaceBox(w(), "go", {100, 100, 100, 100}, screen)->AddComponent<Button>();
  go->onClick.AddListener([] { padshelf_test::Journal().push_back("go"); });
  // Covers the whole canvas, so once shown it lies over the button at the tap point.
  GameObject* cover = padshelf_test::PlaceBox(w(), "cover", w().canvasRect());
  cover->AddComponent<Button>()->onClick.AddListener([] { padshelf_test::Journal().push_back("cover"); });
  opener->other = cover;
  cover->SetActive(false);
  screen->SetActive(false);
  w().Tick(0.1f);
  padshelf_test::Journal().clear();
  screen->SetActive(true);
  BareHost host;
  Runner runner(w(), host);
  auto script = ParseScript("tap 150 150", "test");
  ASSERT_TRUE(script);
  ASSERT_TRUE(runner.Run(*script, "test"));
  // No "go" entry: a target picked before the Starts ran would have been the button underneath.
  EXPECT_THAT(Calls(), ElementsAre("s.OnEnable", "s.Start", "cover"));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndSkipsStart) {
  BuildScene();
  // Marked before the first tick, so neither Start nor Update is ever given; the child goes with
  // its parent.
  w().Destroy(root);
  Ref<GameObject> ref(child);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  w().Tick(0.1f);
  EXPECT_FALSE(ref);
  // The whole subtree is disabled before any part of it gets OnDestroy.
  EXPECT_THAT(Calls(true), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.OnDisable",
                                       "b.OnDisable", "a.OnDestroy", "b.OnDestroy"));
}

TEST_F(Lifecycle, DestroyImmediateRemovesAtOnceAndTwiceIsHarmless) {
  BuildScene();
  Ref<Recorder> refB(b);
  w().Destroy(child);
  w().Destroy(child);
  w().DestroyImmediate(child);
  EXPECT_FALSE(refB);
  // The parent's child list is updated at once, not at the end of the frame.
  EXPECT_EQ(root->childCount(), 0);
  w().Tick(0.1f);  // the pending Destroy finds nothing left
  EXPECT_EQ(std::count(padshelf_test::Journal().begin(), padshelf_test::Journal().end(), "b.OnDestroy"), 1);
}

TEST_F(Lifecycle, DelayedDestroyRemovesAfterTheDelay) {
  BuildScene();
  Ref<GameObject> ref(other);
  // Steps of 0.1 reach 0.2 after two ticks, short of the delay, and 0.3 after the third. The
  // object is inactive, so the delay runs for hidden objects too.
  w().Destroy(other, 0.25f);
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
      // Counted before the read, so the count shows that Update was entered even when the read
      // cuts it short.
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
  // Two ticks, two reads: the failed access in the first frame does not keep the component from
  // updating in the next.
  EXPECT_EQ(reader->reads, 2);
  EXPECT_TRUE(Log::Contains("absent reference"));
  EXPECT_THAT(Calls(true), testing::Contains("a.Update"));
}

TEST_F(Lifecycle, SingletonRuleDestroyingItsOwnObjectInAwakeStillRunsTheRestOfAwake) {
  struct Single : Component, engine::Singleton<Single> {
    bool claimed = false;
    bool finishedAwake = false;
    void Awake() override {
      // For the second instance this marks its own object for removal. As removal waits for the
      // end of the frame, the line below still runs on a live component.
      claimed = ClaimInstance();
      finishedAwake = true;
    }
    static void Describe(TypeInfo<Single>& t) { t.singleton(&InstanceIn); }
  };
  registry.Add<Single>("Single");
  auto* first = w().CreateObject("first")->AddComponent<Single>();
  auto* second = w().CreateObject("second")->AddComponent<Single>();
  // Taken before the tick, after which the raw pointer must no longer be used.
  Ref<Single> secondRef(second);
  EXPECT_TRUE(first->claimed);
  EXPECT_FALSE(second->claimed);
  EXPECT_TRUE(second->finishedAwake);
  w().Tick(0.1f);
  EXPECT_FALSE(secondRef);
  // Removing the rejected instance leaves the stored one untouched, and both ways of looking it up
  // agree.
  EXPECT_EQ(w().Statics<Single::Statics>().instance.get(), first);
  EXPECT_EQ(Single::InstanceIn(w()), first);
}

TEST_F(Lifecycle, StaticsAreFreshInEveryWorld) {
  struct S {
    int value = 1;
  };
  // Statics are kept per type and per world and created from the type's defaults, so this 5 stays
  // in the first world.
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
  // Set before LoadScene, which calls on it for the new content; the object it creates shows that
  // the new scene outlives the clearing of the old.
  w().SetSceneLoader([&](World& world, const std::string& name) -> Result<> {
    loaded = name;
    world.CreateObject("fresh");
    return {};
  });
  w().LoadScene("next");
  w().Tick(0.1f);
  EXPECT_EQ(loaded, "next");
  EXPECT_TRUE(kept);
  // Inactive and not marked, so it goes with the old scene; being hidden does not spare it.
  EXPECT_FALSE(gone);
  EXPECT_NE(w().FindPath("/fresh"), nullptr);
}

}  // namespace
