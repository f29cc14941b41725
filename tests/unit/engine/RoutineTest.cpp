// Deferred calls and routines: each awaitable, and ending with their component.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "support/Recorder.h"

using namespace engine;
using padshelf_test::Recorder;
using padshelf_test::TestWorld;
using testing::ElementsAre;

namespace {

// Writes down each step it reaches, so a test can tell from the list where a routine is waiting or
// where it ended.
struct Stepper : Component {
  std::vector<std::string> steps;
  bool flag = false;
  TaskSource<int> source;

  // Goes through the awaitables one after another, with a step after each wait. The last entry
  // therefore names the wait that has just ended.
  Routine Frames() {
    steps.push_back("begin");
    co_await NextFrame{};
    steps.push_back("frame");
    co_await Seconds(0.5f);
    steps.push_back("seconds");
    co_await Until([this] { return flag; });
    steps.push_back("until");
    // Awaiting a task gives back the task itself, not its value, so the result is read from it
    // afterwards.
    auto& t = co_await source.task();
    steps.push_back("task " + std::to_string(*t.result()));
    // Awaiting a routine starts it at once and resumes this one when it has ended.
    co_await Child();
    steps.push_back("after child");
  }
  Routine Child() {
    steps.push_back("child");
    co_await NextFrame{};
    steps.push_back("child done");
  }
  // Never ends by itself, so a routine count of zero can only mean that the world ended it.
  Routine Forever() {
    for (;;) {
      steps.push_back("tick");
      co_await NextFrame{};
    }
  }
  Routine Failing() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
  static void Describe(TypeInfo<Stepper>&) {}
};

// A component with a deferred store, which must not be lost at quit, and a deferred action, which is.
struct Saver : Component {
  std::vector<std::string> done;
  void Store() { done.push_back("store"); }
  void Open() { done.push_back("open"); }
  static void Describe(TypeInfo<Saver>& t) {
    // runsBeforeQuit() applies to the operation declared just before it: Store is marked, Open is
    // not.
    t.operation("Store", &Saver::Store).runsBeforeQuit().operation("Open", &Saver::Open);
  }
};

// One object with a Stepper and a Recorder. The types are registered before the components are
// added, and the pointers belong to the world.
class Routines : public ::testing::Test, public TestWorld {
 protected:
  Routines() {
    registry.Add<Stepper>("Stepper");
    registry.Add<Saver>("Saver");
    object = w().CreateObject("o");
    stepper = object->AddComponent<Stepper>();
    recorder = object->AddComponent<Recorder>();
  }
  GameObject* object;
  Stepper* stepper;
  Recorder* recorder;
};

TEST_F(Routines, EachAwaitableResumesWhenItsWaitIsOver) {
  stepper->StartCoroutine(stepper->Frames());
  EXPECT_THAT(stepper->steps, ElementsAre("begin"));  // ran to the first suspension at once
  w().Tick(0.1f);
  EXPECT_THAT(stepper->steps, ElementsAre("begin", "frame"));
  // The half second starts in the tick that logged "frame". These four ticks bring it to 0.4 s,
  // and the fifth ends it.
  for (int i = 0; i < 4; ++i) w().Tick(0.1f);
  EXPECT_EQ(stepper->steps.size(), 2u);  // 0.4 s of 0.5 s
  w().Tick(0.1f);
  EXPECT_EQ(stepper->steps.back(), "seconds");
  // The flag is still false, so this tick must change nothing.
  w().Tick(0.1f);
  EXPECT_EQ(stepper->steps.back(), "seconds");
  stepper->flag = true;
  w().Tick(0.1f);
  EXPECT_EQ(stepper->steps.back(), "until");
  // A tick with the task still pending. Completing it afterwards resumes nothing by itself; the
  // next Tick does.
  w().Tick(0.1f);
  stepper->source.Complete(7);
  w().Tick(0.1f);
  // Child's first step comes in the same tick as the task's result, because Child runs up to its
  // own wait at once.
  EXPECT_THAT(stepper->steps, testing::IsSupersetOf({"task 7", "child"}));
  w().Tick(0.1f);
  EXPECT_EQ(stepper->steps.back(), "after child");
  EXPECT_EQ(w().routineCount(), 0u);
}

TEST_F(Routines, EndOfFrameRunsAfterTheOtherPhases) {
  struct Late : Component {
    std::vector<std::string>* out = nullptr;
    Routine Run() {
      co_await EndOfFrame{};
      out->push_back("end of frame");
    }
    void Later() { out->push_back("deferred"); }
    static void Describe(TypeInfo<Late>& t) { t.operation("Later", &Late::Later); }
  };
  registry.Add<Late>("Late");
  auto* late = object->AddComponent<Late>();
  std::vector<std::string> out;
  late->out = &out;
  late->StartCoroutine(late->Run());
  // A delay of 0 still means the coming Tick, not this call. The routine was started first, so the
  // order below comes from the phases and not from the order of the requests.
  late->Invoke(&Late::Later, 0);
  w().Tick(0.1f);
  EXPECT_THAT(out, ElementsAre("deferred", "end of frame"));
}

TEST_F(Routines, RoutineEndsWhenItsObjectIsDeactivatedAndNeverResumes) {
  stepper->StartCoroutine(stepper->Forever());
  w().Tick(0.1f);
  object->SetActive(false);
  w().Tick(0.1f);
  object->SetActive(true);
  w().Tick(0.1f);
  // One entry from the start and one from the first Tick. Activating the object again does not
  // revive the routine.
  EXPECT_THAT(stepper->steps, ElementsAre("tick", "tick"));
  EXPECT_EQ(w().routineCount(), 0u);
}

TEST_F(Routines, RoutineEndsWhenItsComponentIsDestroyed) {
  stepper->StartCoroutine(stepper->Forever());
  // The routine is suspended inside a member function of the component being destroyed; resuming
  // it would touch freed memory.
  w().DestroyImmediate(stepper);
  w().Tick(0.1f);
  EXPECT_EQ(w().routineCount(), 0u);
}

TEST_F(Routines, RoutinesOfADeactivatedOrDestroyedSubtreeEndAndOthersRunOn) {
  GameObject* list = w().CreateObject("list");
  std::vector<Stepper*> inside;
  for (int i = 0; i < 3; ++i) inside.push_back(w().CreateObject("entry", list)->AddComponent<Stepper>());
  for (Stepper* s : inside) s->StartCoroutine(s->Forever());
  inside[1]->StartCoroutine(inside[1]->Forever());  // two routines on one component
  stepper->StartCoroutine(stepper->Forever());      // outside the list
  EXPECT_EQ(w().routineCount(), 5u);

  list->SetActive(false);
  list->SetActive(true);  // shown again within the frame: the routines still ended
  w().Tick(0.1f);
  EXPECT_EQ(w().routineCount(), 1u);
  // Each routine logged once when it started and never again, so the component with two routines
  // has two entries.
  for (Stepper* s : inside) EXPECT_EQ(s->steps.size(), s == inside[1] ? 2u : 1u);

  // The objects are active again, so they accept new routines; these then end by destruction
  // instead of deactivation.
  for (Stepper* s : inside) s->StartCoroutine(s->Forever());
  w().DestroyImmediate(list);
  w().Tick(0.1f);
  EXPECT_EQ(w().routineCount(), 1u);
  EXPECT_THAT(stepper->steps, ElementsAre("tick", "tick", "tick"));
}

TEST_F(Routines, AFailingRoutineIsLoggedAndEnds) {
  // The exception comes after the first wait, so it surfaces inside Tick. It must neither escape
  // from there nor leave the routine counted.
  stepper->StartCoroutine(stepper->Failing());
  w().Tick(0.1f);
  EXPECT_TRUE(Log::Contains("boom"));
  EXPECT_EQ(w().routineCount(), 0u);
}

TEST_F(Routines, DeferredCallsRunAfterTheirDelayOnceEachAndNotForAGoneComponent) {
  recorder->Invoke(&Recorder::Ping, 0.3f);
  recorder->Invoke(&Recorder::Ping, 0.3f);  // twice runs twice
  w().Tick(0.1f);
  w().Tick(0.1f);
  EXPECT_EQ(recorder->pings, 0);
  w().Tick(0.1f);
  EXPECT_EQ(recorder->pings, 2);

  recorder->Invoke(&Recorder::Ping, 0.1f);
  w().DestroyImmediate(recorder);
  w().Tick(0.2f);  // nothing to call: no crash, no log
  EXPECT_FALSE(Log::Contains("failed"));
}

TEST_F(Routines, DeferredCallsRunInDueOrderAndCancelInvokeDropsThem) {
  auto* second = object->AddComponent<Recorder>();
  second->label = "second";
  recorder->label = "first";
  // Asked for first but due later. One Tick of 0.3 s covers both, so only sorting by due time puts
  // "first.Ping" ahead.
  second->Invoke(&Recorder::Ping, 0.2f);
  recorder->Invoke(&Recorder::Ping, 0.1f);
  w().Tick(0.3f);
  EXPECT_THAT(TestWorld::Calls(), testing::IsSupersetOf({"first.Ping", "second.Ping"}));
  auto calls = TestWorld::Calls();
  EXPECT_LT(std::find(calls.begin(), calls.end(), "first.Ping"),
            std::find(calls.begin(), calls.end(), "second.Ping"));
  recorder->Invoke(&Recorder::Ping, 0.1f);
  recorder->CancelInvoke();
  w().Tick(0.2f);
  EXPECT_EQ(recorder->pings, 1);
}

TEST_F(Routines, AtQuitWaitingStoresRunInDueOrderAndEveryOtherDeferredCallIsDropped) {
  auto* saver = object->AddComponent<Saver>();
  auto* gone = w().CreateObject("gone")->AddComponent<Saver>();
  // Open is due before either Store and is still dropped: being marked decides what runs at quit,
  // not the due time.
  saver->Invoke(&Saver::Open, 0.1f);
  saver->Invoke(&Saver::Store, 0.6f);
  saver->Invoke(&Saver::Store, 0.3f);
  gone->Invoke(&Saver::Store, 0.1f);
  w().DestroyImmediate(&gone->gameObject());
  // Shorter than the shortest delay of 0.1 s, so every call is still waiting when the quit begins.
  w().Tick(0.05f);
  w().RunBeforeQuit();
  EXPECT_THAT(saver->done, ElementsAre("store", "store"));
  w().Tick(1);  // nothing is left to run
  EXPECT_THAT(saver->done, ElementsAre("store", "store"));
}

TEST_F(Routines, OutsideCompletionsArriveThroughTheMainThreadQueue) {
  TaskSource<int> source;
  // The worker only posts; the lambda that completes the source runs in Tick on the main thread.
  // That is why the source is still pending after join(), and the queue's address is taken before
  // the thread starts.
  std::thread worker([&, q = &w().mainThread()] { q->Post([&] { source.Complete(3); }); });
  worker.join();
  EXPECT_TRUE(source.IsPending());
  w().Tick(0.1f);
  EXPECT_EQ(*source.task().result(), 3);
}

}  // namespace
