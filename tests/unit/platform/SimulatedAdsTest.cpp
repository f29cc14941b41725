// Tests of the simulated ad service: consent, start-up, rewarded ads and delivery through the queue.
#include "platform/SimulatedAds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "platform/testing/MemoryPreferences.h"

namespace padshelf_test {
namespace {

using namespace platform;

constexpr const char* kUnit = "ca-app-pub-0000000000000000/0000000001";

class SimulatedAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }

  // A new run of the service over the same store.
  SimulatedAds& Make() {
    ads_.reset();
    ads_ = std::make_unique<SimulatedAds>(queue_, settings_, &store_);
    return *ads_;
  }

  // Runs frames of 0.1 s of app time, draining the queue after each, as the engine's frame does.
  void Run(double seconds) {
    for (double end = time_ + seconds - 1e-9; time_ < end;) {
      time_ += 0.1;
      ads_->Update(time_);
      queue_.Drain();
    }
  }

  // Gathers consent and returns the completion's error (or none); fails the test when it never runs.
  std::optional<std::string> Gather(ConsentRequestParameters parameters = {}) {
    int calls = 0;
    std::optional<std::string> error;
    GatherConsent(*ads_, parameters, [&](std::optional<std::string> e) {
      ++calls;
      error = std::move(e);
    });
    Run(3);
    EXPECT_EQ(calls, 1);
    return error;
  }

  std::shared_ptr<RewardedAd> LoadOne() {
    std::shared_ptr<RewardedAd> loaded;
    ads_->Initialize([](auto) {});
    ads_->LoadRewardedAd(kUnit, {},
                         [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { loaded = ad; });
    Run(settings_.loadDelaySeconds + 0.2);
    return loaded;
  }

  engine::MainThreadQueue queue_;
  SimulatedAdsSettings settings_;
  ::platform::doubles::MemoryPreferences store_;
  std::unique_ptr<SimulatedAds> ads_;
  double time_ = 0;
};

// ---- Consent ----

struct ConsentCase {
  const char* name;
  bool required;
  bool accepted;
  DebugGeography geography;
  ConsentStatus status;
  bool canRequestAds;
  PrivacyOptionsRequirementStatus privacy;
};

TEST_F(SimulatedAdsTest, ConsentAnswersFollowSettingsAndGeography) {
  using P = PrivacyOptionsRequirementStatus;
  const ConsentCase cases[] = {
      {"required, accepted", true, true, DebugGeography::Disabled, ConsentStatus::Obtained, true,
       P::Required},
      {"required, declined", true, false, DebugGeography::Disabled, ConsentStatus::Obtained, false,
       P::Required},
      {"not required", false, false, DebugGeography::Disabled, ConsentStatus::NotRequired, true,
       P::NotRequired},
      {"debug EEA forces it", false, false, DebugGeography::EEA, ConsentStatus::Obtained, false, P::Required},
      {"debug outside EEA", true, false, DebugGeography::NotEEA, ConsentStatus::NotRequired, true,
       P::NotRequired},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store_.DeleteAll();
    settings_.consentRequired = c.required;
    settings_.consentAccepted = c.accepted;
    auto& ads = Make();
    EXPECT_EQ(ads.GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(ads.CanRequestAds());
    ConsentRequestParameters parameters;
    parameters.debugGeography = c.geography;
    EXPECT_EQ(Gather(parameters), std::nullopt);
    EXPECT_EQ(ads.GetConsentStatus(), c.status);
    EXPECT_EQ(ads.CanRequestAds(), c.canRequestAds);
    EXPECT_EQ(ads.GetPrivacyOptionsRequirementStatus(), c.privacy);
  }
}

TEST_F(SimulatedAdsTest, CompletionsArriveOnlyWhenTheQueueIsDrained) {
  auto& ads = Make();
  bool updated = false;
  ads.RequestConsentInfoUpdate({}, [&](auto) { updated = true; });
  EXPECT_FALSE(updated);
  queue_.Drain();
  EXPECT_TRUE(updated);

  std::optional<InitializationStatus> status;
  ads.Initialize([&](std::optional<InitializationStatus> s) { status = std::move(s); });
  EXPECT_FALSE(status);
  queue_.Drain();
  ASSERT_TRUE(status);
  ASSERT_EQ(status->adapters.size(), 1u);
  EXPECT_EQ(status->adapters[0].state, AdapterState::Ready);
  EXPECT_FALSE(status->adapters[0].name.empty());
}

TEST_F(SimulatedAdsTest, ConsentAnswerIsRememberedAcrossRuns) {
  settings_.consentAccepted = true;
  Make();
  Gather();
  ASSERT_TRUE(ads_->CanRequestAds());

  // The next run would decline, but the stored answer stands and no form is shown.
  settings_.consentAccepted = false;
  auto& again = Make();
  int formAnswers = 0;
  again.RequestConsentInfoUpdate({}, [](auto) {});
  queue_.Drain();
  EXPECT_EQ(again.GetConsentStatus(), ConsentStatus::Obtained);
  again.LoadAndShowConsentFormIfRequired([&](auto error) {
    EXPECT_EQ(error, std::nullopt);
    ++formAnswers;
  });
  queue_.Drain();  // completes at once: nothing to ask
  EXPECT_EQ(formAnswers, 1);
  EXPECT_TRUE(again.CanRequestAds());
}

TEST_F(SimulatedAdsTest, UnreadableStoredAnswerAsksAgain) {
  for (bool asText : {false, true}) {
    SCOPED_TRACE(asText ? "a text" : "a number out of range");
    engine::Log::Clear();
    if (asText) {
      store_.SetString(SimulatedAds::kConsentKey, "yes");
    } else {
      store_.SetInt(SimulatedAds::kConsentKey, 7);
    }
    settings_.consentAccepted = false;
    auto& ads = Make();
    EXPECT_TRUE(engine::Log::Contains("ads: the stored consent answer"));
    Gather();
    EXPECT_EQ(ads.GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_FALSE(ads.CanRequestAds());
    EXPECT_EQ(store_.GetInt(SimulatedAds::kConsentKey, -1), 0) << "the new answer replaces it";
  }
}

TEST_F(SimulatedAdsTest, PrivacyOptionsFormChangesAndStoresTheAnswer) {
  settings_.consentAccepted = true;
  auto& ads = Make();
  Gather();
  ads.autoPresenter().SetPolicy({.acceptConsent = false});
  std::optional<std::string> error = "not called";
  ads.ShowPrivacyOptionsForm([&](std::optional<std::string> e) { error = e; });
  Run(2);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_FALSE(ads.CanRequestAds());

  settings_.consentAccepted = true;
  Make();
  Gather();
  EXPECT_FALSE(ads_->CanRequestAds());
}

TEST_F(SimulatedAdsTest, ConsentFailuresReportErrors) {
  settings_.consentUpdateFails = true;
  auto& ads = Make();
  EXPECT_NE(Gather(), std::nullopt);
  EXPECT_EQ(ads.GetConsentStatus(), ConsentStatus::Unknown);

  settings_.consentUpdateFails = false;
  settings_.consentRequired = false;
  auto& notRequired = Make();
  Gather();
  std::optional<std::string> error;
  notRequired.ShowPrivacyOptionsForm([&](std::optional<std::string> e) { error = e; });
  queue_.Drain();
  EXPECT_NE(error, std::nullopt);
}

// ---- Start-up and inspector ----

TEST_F(SimulatedAdsTest, StartUpFailuresGiveNoStatus) {
  for (bool badId : {false, true}) {
    settings_.initFails = !badId;
    settings_.applicationId = badId ? "ca-app-pub-0000000000000000/0000000000" : settings_.applicationId;
    auto& ads = Make();
    int calls = 0;
    ads.Initialize([&](std::optional<InitializationStatus> status) {
      EXPECT_FALSE(status);
      ++calls;
    });
    queue_.Drain();
    EXPECT_EQ(calls, 1);
    // Loads need a started service.
    std::optional<AdError> loadError;
    ads.LoadRewardedAd(kUnit, {}, [&](auto ad, std::optional<AdError> e) {
      EXPECT_FALSE(ad);
      loadError = e;
    });
    queue_.Drain();
    EXPECT_TRUE(loadError);
  }
}

TEST_F(SimulatedAdsTest, InspectorOpensOnlyAfterStartUp) {
  auto& ads = Make();
  std::vector<std::optional<AdError>> answers;
  ads.OpenAdInspector([&](std::optional<AdError> e) { answers.push_back(e); });
  queue_.Drain();
  ads.Initialize([](auto) {});
  ads.OpenAdInspector([&](std::optional<AdError> e) { answers.push_back(e); });
  Run(2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0]);
  EXPECT_FALSE(answers[1]);
}

// ---- Rewarded ads ----

TEST_F(SimulatedAdsTest, LoadAnswersAfterTheDelayWithAnAdOrAnError) {
  struct Case {
    const char* name;
    std::string unit;
    bool fill;
    bool loads;
  };
  const Case cases[] = {
      {"filled", kUnit, true, true},
      {"no fill", kUnit, false, false},
      {"malformed unit id", "ca-app-pub-0000000000000000/12345", true, false},
      {"application id as unit", "ca-app-pub-0000000000000000~0000000001", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.fill = c.fill;
    settings_.loadDelaySeconds = 2;
    auto& ads = Make();
    ads.Initialize([](auto) {});
    int calls = 0;
    std::shared_ptr<RewardedAd> loaded;
    std::optional<AdError> error;
    ads.LoadRewardedAd(c.unit, {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> e) {
      ++calls;
      loaded = ad;
      error = e;
    });
    Run(1);
    if (c.loads) {
      EXPECT_EQ(calls, 0) << "answered before the load delay";
    }
    Run(1.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(static_cast<bool>(loaded), c.loads);
    EXPECT_EQ(error.has_value(), !c.loads);
    if (loaded) {
      EXPECT_TRUE(loaded->CanShowAd());
      ASSERT_TRUE(loaded->GetResponseInfo());
      EXPECT_FALSE(loaded->GetResponseInfo()->responseId.empty());
    }
  }
}

// Records the events and the reward in the order they reach the app.
struct EventLog {
  std::vector<std::string> seen;
  RewardedAdEvents Handlers() {
    return {
        .OnAdPaid =
            [this](const AdValue& v) {
              seen.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
            },
        .OnAdImpressionRecorded = [this] { seen.push_back("impression"); },
        .OnAdClicked = [this] { seen.push_back("clicked"); },
        .OnAdFullScreenContentOpened = [this] { seen.push_back("opened"); },
        .OnAdFullScreenContentClosed = [this] { seen.push_back("closed"); },
        .OnAdFullScreenContentFailed = [this](const AdError&) { seen.push_back("failed"); },
    };
  }
  std::function<void(const Reward&)> RewardHandler() {
    return [this](const Reward& r) { seen.push_back("reward " + r.type); };
  }
};

TEST_F(SimulatedAdsTest, ShowingRunsTheEventsInOrder) {
  using Seen = std::vector<std::string>;
  const Seen watched = {"opened", "impression", "paid 10000 USD", "reward coins", "closed"};
  const Seen closedEarly = {"opened", "impression", "paid 10000 USD", "closed"};
  struct Case {
    const char* name;
    bool showFails;
    std::optional<double> closeAfter;
    Seen expected;
  };
  const Case cases[] = {
      {"watched to the end", false, std::nullopt, watched},
      {"closed early", false, 2.0, closedEarly},
      {"fails to open", true, std::nullopt, {"failed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.showFails = c.showFails;
    Make();
    ads_->autoPresenter().SetPolicy({.closeRewardedAfter = c.closeAfter});
    auto ad = LoadOne();
    ASSERT_TRUE(ad);
    EventLog log;
    ad->SetEvents(log.Handlers());
    ad->Show(log.RewardHandler());
    EXPECT_FALSE(ad->CanShowAd());
    Run(1);
    EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), "closed"), 0)
        << "closed before the countdown ended";
    Run(settings_.rewardedSeconds);
    EXPECT_EQ(log.seen, c.expected);
  }
}

TEST_F(SimulatedAdsTest, CloseRewardedEndsTheVideoWithoutReward) {
  Make();
  auto ad = LoadOne();
  ASSERT_TRUE(ad);
  EventLog log;
  ad->SetEvents(log.Handlers());
  ad->Show(log.RewardHandler());
  Run(1);
  EXPECT_TRUE(ads_->autoPresenter().IsShowingRewarded());
  ads_->autoPresenter().CloseRewarded();
  Run(settings_.rewardedSeconds);
  EXPECT_EQ(log.seen.back(), "closed");
  EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), "reward coins"), 0);
}

// The app destroys and releases the ad from its reward handler; the showing still ends with one close.
TEST_F(SimulatedAdsTest, AdReleasedDuringItsShowingStillCloses) {
  Make();
  auto ad = LoadOne();
  ASSERT_TRUE(ad);
  EventLog log;
  ad->SetEvents(log.Handlers());
  std::weak_ptr<RewardedAd> watch = ad;
  ad->Show([&](const Reward&) {
    log.seen.push_back("reward");
    ad->Destroy();
    ad.reset();
  });
  Run(settings_.rewardedSeconds + 0.5);
  EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), "reward"), 1);
  EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), "closed"), 1);
  EXPECT_TRUE(watch.expired()) << "the ad is freed once its events are delivered";
}

TEST_F(SimulatedAdsTest, ShownOrDestroyedAdCannotBeShown) {
  Make();
  for (bool destroyFirst : {false, true}) {
    auto ad = LoadOne();
    ASSERT_TRUE(ad);
    if (destroyFirst) {
      ad->Destroy();
    } else {
      ad->Show(nullptr);
      Run(settings_.rewardedSeconds + 0.5);
    }
    EXPECT_FALSE(ad->CanShowAd());
    EventLog log;
    ad->SetEvents(log.Handlers());
    ad->Show(log.RewardHandler());
    Run(settings_.rewardedSeconds + 0.5);
    EXPECT_EQ(log.seen, std::vector<std::string>{"failed"});
  }
}

TEST_F(SimulatedAdsTest, DestroyedServiceDropsQueuedCallbacks) {
  Make();
  auto ad = LoadOne();
  ASSERT_TRUE(ad);
  bool called = false;
  ads_->RequestConsentInfoUpdate({}, [&](auto) { called = true; });
  ad->SetEvents({.OnAdFullScreenContentFailed = [&](const AdError&) { called = true; }});
  ad->Destroy();
  ad->Show(nullptr);
  ads_.reset();
  queue_.Drain();
  EXPECT_FALSE(called);
  ad->Show(nullptr);  // the service is gone: nothing happens
  queue_.Drain();
  EXPECT_FALSE(called);
}

TEST(AdIdentifiers, HaveTheServicesThirtyEightCharacterForm) {
  EXPECT_TRUE(IsAdUnitId("ca-app-pub-0000000000000000/0000000001"));
  EXPECT_TRUE(IsAdApplicationId("ca-app-pub-0000000000000000~0000000001"));
  EXPECT_FALSE(IsAdUnitId("ca-app-pub-0000000000000000~0000000001"));
  EXPECT_FALSE(IsAdUnitId("ca-app-pub-000000000000000a/0000000001"));
  EXPECT_FALSE(IsAdUnitId("ca-app-pub-0000000000000000/00000000011"));
  EXPECT_FALSE(IsAdUnitId("xx-app-pub-0000000000000000/0000000001"));
  EXPECT_FALSE(IsAdUnitId(""));
}

}  // namespace
}  // namespace padshelf_test
