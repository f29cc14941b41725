// The review prompt: launch counting across runs, the threshold, the review routine against the
// review double, its failures, and the platform rule.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/Reflection.h"
#include "support/CaseNames.h"
#include "support/ShellFixture.h"

namespace {

using namespace padshelf_test;
using engine::Log;
using platform::ReviewErrorCode;

// The check logs this marker when the threshold is passed, even on a platform where no prompt
// follows. Tests can therefore tell a check that passed from a prompt that was shown.
const std::string kValorando = "VALORANDO" + std::string(60, '.');

class AppReviewTest : public ::testing::Test {
 protected:
  // Preferences live in the world and survive repeated Build calls, so calling Build again stands
  // for starting the app again with the same stored data.
  ShellWorld w;
  AppReviewTest() { w.device.platform = platform::RuntimePlatform::Android; }
  // One run of the app up to its first frame.
  void Launch() {
    w.Build();
    w.Tick();
  }
  // The main menu appears, as after the loading screen; true when the prompt was shown.
  bool MenuPrompts() {
    // The counter is cumulative over the whole test, so only its growth during this call says
    // whether this menu visit created a review client.
    const int before = w.reviewService.clientsCreated();
    w.shell->ApareceMenuPrincipal();
    return w.reviewService.clientsCreated() > before;
  }
  // Runs the routine through its one-second wait to the ticket request.
  void UntilRequest() {
    // A failed ASSERT leaves only this helper, not the calling test. The limit of two seconds
    // leaves room for the routine's one-second wait.
    ASSERT_TRUE(w.RunUntil([&] { return w.reviewService.HasPendingRequest(); }, 2));
  }
  // Matches the whole text and the Error level, so a longer line or the same text at another level
  // does not count.
  bool ErrorLogged(const std::string& text) {
    for (const auto& line : Log::Lines())
      if (line.level == engine::LogLevel::Error && line.text == text) return true;
    return false;
  }
};

TEST_F(AppReviewTest, FirstRunWritesAndSavesBothKeysThenCountsTheLaunch) {
  w.Build();
  EXPECT_EQ(w.prefs.GetInt("YaValorado", -1), 0);
  EXPECT_EQ(w.prefs.GetInt("TimesLaunched", -1), 0);
  // Two saves belong to creation. The count must still be 2 after the first frame, because raising
  // TimesLaunched only sets the value.
  EXPECT_EQ(w.prefs.saveCount(), 2);
  w.Tick();
  EXPECT_EQ(w.prefs.GetInt("TimesLaunched"), 1);
  EXPECT_EQ(w.review->launchCount, 1);
  EXPECT_EQ(w.prefs.saveCount(), 2) << "counting a launch does not save";
}

TEST_F(AppReviewTest, WithThresholdThreeOnlyTheFourthLaunchPrompts) {
  for (int launch = 1; launch <= 4; ++launch) {
    Launch();
    ASSERT_EQ(w.shell->minimoValorar, 3);
    Log::Clear();
    // The comparison is strict: the third launch has a count of 3, which does not exceed 3, while
    // the fourth has 4 and prompts.
    EXPECT_EQ(MenuPrompts(), launch == 4) << "launch " << launch;
    EXPECT_EQ(Log::Contains(kValorando), launch == 4) << "launch " << launch;
    EXPECT_EQ(w.review->minimoValorar, 3);
  }
}

TEST_F(AppReviewTest, ACompletedFlowIsRecordedAndNoLaterLaunchPrompts) {
  // The launch adds one to this, so the count is 6 and well past the threshold of 3 at the first
  // menu.
  w.prefs.SetInt("TimesLaunched", 5);
  Launch();
  ASSERT_TRUE(MenuPrompts());
  UntilRequest();
  w.reviewService.CompleteRequest("t1");
  ASSERT_TRUE(w.RunUntil([&] { return w.reviewService.HasPendingLaunch(); }, 1));
  EXPECT_THAT(w.reviewService.launchedTickets(), ::testing::ElementsAre("t1"));
  EXPECT_TRUE(w.review->m_ReviewInfo.has_value());
  // Taken just before completion so that the single save made for the finished flow can be
  // measured apart from the earlier ones.
  const int saves = w.prefs.saveCount();
  w.reviewService.CompleteLaunch();
  w.Tick();
  EXPECT_FALSE(w.review->m_ReviewInfo.has_value());
  EXPECT_EQ(w.prefs.GetInt("YaValorado"), 1);
  // The default of -1 separates a stored zero from a missing key.
  EXPECT_EQ(w.prefs.GetInt("TimesLaunched", -1), 0);
  EXPECT_EQ(w.review->launchCount, 0);
  EXPECT_EQ(w.prefs.saveCount(), saves + 1);

  // The count restarted at 0, so these launches bring it to 1, 2 and 3. With the threshold lowered
  // to 0 each would qualify, which leaves the stored YaValorado of 1 as the reason for silence.
  for (int launch = 0; launch < 3; ++launch) {
    Launch();
    // Has to follow Launch, since Build creates a new shell whose threshold is 3 again.
    w.shell->minimoValorar = 0;
    EXPECT_FALSE(MenuPrompts());
  }
}

struct FailureRow {
  const char* name;
  // Chooses the step that fails: true fails the ticket request, false lets the request succeed and
  // fails the flow that follows.
  bool requestFails;
  ReviewErrorCode code;
};
void PrintTo(const FailureRow& c, std::ostream* os) { *os << c.name; }

class ReviewFailure : public AppReviewTest, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(ReviewFailure, LogsTheCodeNameStoresNothingAndAsksAgainNextTime) {
  const FailureRow& row = GetParam();
  w.prefs.SetInt("TimesLaunched", 5);
  Launch();
  ASSERT_TRUE(MenuPrompts());
  UntilRequest();
  if (row.requestFails) {
    w.reviewService.FailRequest(row.code);
  } else {
    w.reviewService.CompleteRequest();
    ASSERT_TRUE(w.RunUntil([&] { return w.reviewService.HasPendingLaunch(); }, 1));
    w.reviewService.FailLaunch(row.code);
  }
  w.Tick(2);
  EXPECT_TRUE(ErrorLogged(std::string(platform::ToString(row.code))));
  // A failed request never yields a ticket to launch, whereas a failed flow has already used one.
  EXPECT_EQ(w.reviewService.launchedTickets().size(), row.requestFails ? 0u : 1u);
  EXPECT_EQ(w.prefs.GetInt("YaValorado"), 0);
  // The stored 5 plus this launch gives 6. A failure must not reset it as a completed flow does,
  // or the user would wait through the threshold again.
  EXPECT_EQ(w.review->launchCount, 6);
  EXPECT_EQ(w.prefs.GetInt("TimesLaunched"), 6);
  EXPECT_TRUE(MenuPrompts()) << "an eligible user is asked again";
}

INSTANTIATE_TEST_SUITE_P(Steps, ReviewFailure,
                         ::testing::Values(FailureRow{"Request", true, ReviewErrorCode::RequestFailed},
                                           FailureRow{"Flow", false, ReviewErrorCode::LaunchFailed}),
                         padshelf_test::CaseNamer());

TEST_F(AppReviewTest, OffAndroidTheCheckLogsButShowsNothing) {
  // Overrides the Android default set by the fixture's constructor, and must come before Launch
  // builds the app.
  w.device.platform = platform::RuntimePlatform::LinuxDesktop;
  w.prefs.SetInt("TimesLaunched", 5);
  Launch();
  EXPECT_FALSE(MenuPrompts());
  EXPECT_TRUE(Log::Contains(kValorando));
  // Longer than the routine's one-second wait, so a request that was merely delayed would have
  // appeared by now.
  w.Run(2);
  EXPECT_EQ(w.reviewService.requests(), 0);
}

TEST_F(AppReviewTest, TwoPromptsInARowEachFinishWithTheirOwnClient) {
  w.prefs.SetInt("TimesLaunched", 5);
  Launch();
  ASSERT_TRUE(MenuPrompts());
  ASSERT_TRUE(MenuPrompts());  // replaces m_ReviewManager while the first routine waits
  // Enough for both one-second waits to end, which puts two requests in flight at the same time.
  w.Run(1.2f);
  EXPECT_EQ(w.reviewService.requests(), 2);
  w.reviewService.CompleteRequest("a");
  w.reviewService.CompleteRequest("b");
  w.Tick();
  // Unordered, because the test fixes only that both tickets are launched, not which routine goes
  // first.
  EXPECT_THAT(w.reviewService.launchedTickets(), ::testing::UnorderedElementsAre("a", "b"));
  w.reviewService.CompleteLaunch();
  w.reviewService.CompleteLaunch();
  w.Tick();
  EXPECT_EQ(w.prefs.GetInt("YaValorado"), 1);
}

TEST_F(AppReviewTest, TheLaunchCountStopsAtTheLimit) {
  // One more launch would overflow a signed int, so the count has to stay where it is, in memory
  // and in storage alike.
  w.prefs.SetInt("TimesLaunched", INT_MAX);
  Launch();
  EXPECT_EQ(w.review->launchCount, INT_MAX);
  EXPECT_EQ(w.prefs.GetInt("TimesLaunched"), INT_MAX);
}

// The shell holds the prompt through an interface of its own; a scene still has to point `review` at
// an AppReview, and a wrong reference names the AppReview as before.
TEST_F(AppReviewTest, TheShellsReviewFieldTakesOnlyAnAppReview) {
  w.Build();
  const engine::TypeDesc* shellType = w.registry.Find("IniciandoApp");
  ASSERT_NE(shellType, nullptr);
  const engine::FieldDesc* field = shellType->Field("review");
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(field->type.kind, engine::Kind::ComponentRef);
  EXPECT_EQ(field->type.target->name, "AppReview");
  // The described target accepts the review component and rejects the ad component, so a wrong
  // reference can be told apart by type alone.
  EXPECT_TRUE(field->type.target->isA(w.review));
  EXPECT_FALSE(field->type.target->isA(w.adScript));
}

}  // namespace
