// The scheduler: routines parked on a task and woken by it, the queue of pending starts, the
// per-frame visit of only the types that update, and when the world next has work.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "support/Recorder.h"

using namespace engine;
using padshelf_test::Journal;
using padshelf_test::TestWorld;
using testing::ElementsAre;

namespace {

struct Waiter : Component {
  std::vector<std::string> steps;
  Routine WaitFor(Task<int> task, std::string name) {
    co_await task;
    steps.push_back(name + " " + std::to_string(*task.result()));
  }
  Routine Settle(TaskSource<int> source, int value) {
    co_await NextFrame{};
    source.Complete(value);
    steps.push_back("settled");
  }
  static void Describe(TypeInfo<Waiter>&) {}
};

struct Starter : Component {
  int starts = 0;
  void Start() override { ++starts; }
  static void Describe(TypeInfo<Starter>&) {}
};

class SchedulerTest : public ::testing::Test, public TestWorld {
 protected:
  SchedulerTest() {
    registry.Add<Waiter>("Waiter").Add<Starter>("Starter");
    object = w().CreateObject("o");
    waiter = object->AddComponent<Waiter>();
  }
  GameObject* object;
  Waiter* waiter;
};

TEST_F(SchedulerTest, ARoutineWaitingForATaskSleepsUntilTheTaskSettlesThenResumesThatFrame) {
  std::vector<TaskSource<int>> sources(1000);
  for (std::size_t i = 0; i < sources.size(); ++i)
    waiter->StartCoroutine(waiter->WaitFor(sources[i].task(), std::to_string(i)));
  w().Tick(0.1f);
  // Parked: nothing for the world to look at until a task settles.
  EXPECT_FALSE(w().NextDue().has_value());
  EXPECT_EQ(w().routineCount(), 1000u);
  sources[7].Complete(70);
  ASSERT_TRUE(w().NextDue().has_value());
  EXPECT_DOUBLE_EQ(*w().NextDue(), w().time());
  EXPECT_TRUE(waiter->steps.empty());  // woken, resumed in the next routine phase
  w().Tick(0.1f);
  EXPECT_THAT(waiter->steps, ElementsAre("7 70"));
  EXPECT_EQ(w().routineCount(), 999u);
  EXPECT_FALSE(w().NextDue().has_value());
}

TEST_F(SchedulerTest, ATaskSettledByAnEarlierRoutineResumesALaterOneInTheSamePhaseOnly) {
  TaskSource<int> forLater, forEarlier;
  waiter->StartCoroutine(waiter->WaitFor(forEarlier.task(), "earlier"));  // started first
  waiter->StartCoroutine(waiter->Settle(forLater, 1));
  waiter->StartCoroutine(waiter->Settle(forEarlier, 2));
  waiter->StartCoroutine(waiter->WaitFor(forLater.task(), "later"));
  w().Tick(0.1f);
  // "later" stands after the routine that settled its task: same phase. "earlier" stands before
  // the one that settled its task: next frame, as when every waiting routine was looked at in turn.
  EXPECT_THAT(waiter->steps, ElementsAre("settled", "settled", "later 1"));
  w().Tick(0.1f);
  EXPECT_THAT(waiter->steps, ElementsAre("settled", "settled", "later 1", "earlier 2"));
}

TEST_F(SchedulerTest, AParkedRoutineEndsWithItsObjectAndIsNotResumedByALateTask) {
  TaskSource<int> source;
  waiter->StartCoroutine(waiter->WaitFor(source.task(), "x"));
  object->SetActive(false);
  EXPECT_EQ(w().routineCount(), 0u);
  object->SetActive(true);
  source.Complete(1);
  w().Tick(0.1f);
  EXPECT_TRUE(waiter->steps.empty());
}

TEST_F(SchedulerTest, PendingStartsRunOnceWhenTheComponentIsFirstActiveAndEnabled) {
  auto* starter = object->AddComponent<Starter>();
  starter->SetEnabled(false);
  w().Tick(0.1f);
  w().Tick(0.1f);
  EXPECT_EQ(starter->starts, 0);
  starter->SetEnabled(true);
  starter->SetEnabled(false);  // queued, then not enabled at the start phase
  w().Tick(0.1f);
  EXPECT_EQ(starter->starts, 0);
  starter->SetEnabled(true);
  EXPECT_DOUBLE_EQ(*w().NextDue(), w().time());  // a start is pending
  w().Tick(0.1f);
  EXPECT_EQ(starter->starts, 1);
  object->SetActive(false);
  object->SetActive(true);
  w().Tick(0.1f);
  EXPECT_EQ(starter->starts, 1);
}

TEST_F(SchedulerTest, OnlyTypesThatOverrideUpdateAreVisitedEachFrame) {
  EXPECT_FALSE(TypeDescOf<Starter>().updates);
  EXPECT_FALSE(TypeDescOf<Waiter>().updates);
  EXPECT_TRUE(TypeDescOf<padshelf_test::Recorder>().updates);
  GameObject* other = w().CreateObject("r");
  AddRecorder(other, "r");
  w().Tick(0.1f);
  Journal().clear();
  w().Tick(0.1f);
  EXPECT_THAT(Journal(), ElementsAre("r.Update"));
  // An updating component makes every frame one with work.
  EXPECT_DOUBLE_EQ(*w().NextDue(), w().time());
}

TEST_F(SchedulerTest, NextDueIsTheEarliestTimerWhenNothingRunsEveryFrame) {
  w().Tick(0.1f);
  EXPECT_FALSE(w().NextDue().has_value());
  GameObject* doomed = w().CreateObject("doomed");
  w().Tick(0.1f);
  w().Destroy(doomed, 2.0f);
  EXPECT_NEAR(*w().NextDue(), w().time() + 2.0, 1e-6);
  auto* recorder = AddRecorder(w().CreateObject("inv"), "inv");
  recorder->SetEnabled(false);  // no Update: only its deferred call is due
  w().Tick(0.1f);
  recorder->Invoke(&padshelf_test::Recorder::Ping, 0.5f);
  EXPECT_NEAR(*w().NextDue(), w().time() + 0.5, 1e-6);
}

}  // namespace
