// AdScript: consent gathering and the consent-path start-up with its log lines, the flags the shell
// goes on with, the second start-up and its test switch, the service commands and the rewarded video.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "unit/ads/AdsWorld.h"

using engine::Log;
using padshelf::AdScript;
using padshelf::BotonReward;
using platform::AdapterState;
using platform::InitializationStatus;
using testing::ElementsAre;

namespace {

// Drives AdScript through the ad service double and checks its flags, its log lines and the calls
// it makes. Two start-up paths run through the tests: one follows the end of consent gathering and
// leads to `empezado`, the other begins a second after start and loads the first rewarded video.
// The double answers only when a test tells it to, so each case decides the order of answers and
// frames. The rewarded video tests begin with a loaded video and a waiting button, then fire the
// video's events by hand.
class AdScriptTest : public ::testing::Test, public padshelf_test::AdsWorld {
 protected:
  static std::vector<std::string> AdLines() {
    std::vector<std::string> out;
    for (auto& text : padshelf_test::LogTexts())
      if (text.rfind("shell: ", 0) != 0) out.push_back(text);
    return out;
  }
};

TEST_F(AdScriptTest, StartOrderLogsAndEmpezadoTheFrameAfterTheStartUpCompletes) {
  auto* ad = AddAdScript();
  EXPECT_EQ(ads->consentUpdates.size(), 1u) << "consent gathering begins at creation";
  Frames(1);
  // No frame passes between this and the next check: the end of consent gathering calls the
  // start-up directly.
  ads->FinishConsentGathering();
  ASSERT_EQ(ads->initializeCalls, 1);
  InitializationStatus status;
  // One adapter is left unready on purpose: the start-up still counts as complete, and the log
  // names each adapter's state.
  status.adapters = {{"AdMobAdapter", AdapterState::Ready}, {"Mediation", AdapterState::NotReady}};
  ads->CompleteInitialize(status);

  EXPECT_THAT(
      AdLines(),
      ElementsAre("Google Mobile Ads gathering consent.", "Google Mobile Ads consent updated: Obtained",
                  "Google Mobile Ads Initializing.", "Adapter AdMobAdapter is Ready",
                  "Adapter Mediation is NotReady", "Google Mobile Ads initialization complete."));
  EXPECT_TRUE(ad->inicializadoContent);
  EXPECT_EQ(AdScript::statics()->_isInitialized, std::optional<bool>(true));
  // Completion alone does not raise `empezado`; it takes the next frame, so code that reads the
  // flag in the answer itself still sees false.
  EXPECT_FALSE(ad->empezado);
  Frames(1);
  EXPECT_TRUE(ad->empezado);
  EXPECT_FALSE(ad->noSePuedenPedirAnuncios || ad->inicioFallido);
}

TEST_F(AdScriptTest, SecondStartUpOneSecondAfterStartLoadsTheFirstVideoWhateverConsentSays) {
  ads->canRequestAds = false;
  auto* ad = AddAdScript();
  Frames(9);  // 0.9 s after start
  EXPECT_EQ(ads->initializeCalls, 0);
  // Eleven frames make 1.1 s, clearly past the delay; ten would land on its edge, where summed
  // float steps decide.
  Frames(2);
  ASSERT_EQ(ads->initializeCalls, 1) << "Empieza starts the service although consent has not ended";
  // An empty status is the answer that marks a failed start-up on the consent path; here the load
  // is requested all the same.
  ads->CompleteInitialize(std::nullopt);  // whatever the status, the video loads
  ASSERT_EQ(ads->loads.size(), 1u);
  EXPECT_EQ(ads->loads[0].adUnitId, padshelf_test::kTestUnit);
  EXPECT_TRUE(Log::Contains("Loading rewarded ad."));
  // Only the consent path raises this flag, and consent has not ended in this test.
  EXPECT_FALSE(ad->empezado);
}

TEST_F(AdScriptTest, ConsentErrorIsLoggedAndAdsMayStillStart) {
  AddAdScript();
  // The error is only logged. What stops the start-up is canRequestAds being false, as the next
  // test shows without any error.
  ads->FinishConsentGathering(std::string("form unavailable"));
  EXPECT_TRUE(Log::Contains("Failed to gather consent with error: form unavailable"));
  EXPECT_EQ(ads->initializeCalls, 1);
}

// The shell's way forward: each failure shows in a flag and `empezado` never comes.
TEST_F(AdScriptTest, DeclinedConsentAndFailedStartUpRaiseTheirFlags) {
  ads->canRequestAds = false;
  auto* declined = AddAdScript();
  ads->FinishConsentGathering();
  // Three frames are 0.3 s, short of the delayed start-up at 1 s, so the zero calls below speak
  // for the consent path alone.
  Frames(3);
  EXPECT_TRUE(declined->noSePuedenPedirAnuncios);
  EXPECT_FALSE(declined->inicioFallido);
  EXPECT_EQ(ads->initializeCalls, 0);
  EXPECT_FALSE(Log::Contains("Google Mobile Ads Initializing."));
  EXPECT_FALSE(declined->empezado);

  // Destroys the world, so `declined` must not be used from here on. It also makes a new ad
  // double, which drops the canRequestAds setting from above.
  Reset();
  auto* failed = AddAdScript();
  ads->FinishConsentGathering();
  ads->CompleteInitialize(std::nullopt);
  Frames(3);
  EXPECT_TRUE(Log::Contains("Google Mobile Ads initialization failed."));
  EXPECT_TRUE(failed->inicioFallido);
  EXPECT_FALSE(failed->noSePuedenPedirAnuncios);
  // A failure leaves the value empty, not false; an empty value is what lets a later AdScript try
  // the start-up again.
  EXPECT_FALSE(AdScript::statics()->_isInitialized.has_value());
  EXPECT_FALSE(failed->inicializadoContent || failed->empezado);
}

TEST_F(AdScriptTest, ShellGoesOnOnceWhenConsentIsDeclined) {
  ads->canRequestAds = false;
  AddShell();
  AddAdScript();
  ads->FinishConsentGathering();
  Frames(2);
  // True although consent was declined: the flag tells that the shell may go on, not what the user
  // answered.
  EXPECT_TRUE(shell->aceptadoConsent);
  EXPECT_TRUE(
      Log::Contains("shell: going on without the ad service: consent gathering ended without permission"));
}

TEST_F(AdScriptTest, MissingServicesLeaveTheShellAWayForward) {
  // Must come before AddAdScript, because the missing service is noticed during creation; the
  // checks below run without a single frame.
  world->Provide<platform::ConsentService>(nullptr);
  auto* noConsent = AddAdScript();
  EXPECT_TRUE(noConsent->noSePuedenPedirAnuncios);
  EXPECT_TRUE(Log::Contains("ads: no consent service is provided"));

  Reset();
  world->Provide<platform::AdService>(nullptr);
  auto* noAds = AddAdScript();
  ads->FinishConsentGathering();
  // Here consent works and the start-up finds no service, so this flag rises and not the one for
  // missing permission.
  EXPECT_TRUE(noAds->inicioFallido);
  PastEmpieza();  // the second start-up has no service either: a log line, no crash
  EXPECT_TRUE(Log::Contains("ads: no ad service is provided, so no rewarded video will load"));
}

TEST_F(AdScriptTest, DuplicateRemovesItselfGathersConsentAndStartsOnlyAfterAFailure) {
  auto* first = AddAdScript();
  ads->FinishConsentGathering();
  ads->CompleteInitialize(std::nullopt);  // the first start-up failed
  Frames(1);

  // Held by Ref and not by raw pointer, because the Ref turns null once the object is removed,
  // which is what the check below reads.
  engine::Ref<AdScript> duplicate = AddAdScript();
  Frames(1);
  EXPECT_FALSE(duplicate) << "the duplicate's object is removed at the end of its first frame";
  EXPECT_EQ(AdScript::instance(), first);
  // One update comes from each AdScript: the duplicate had already asked for consent before it was
  // removed.
  ASSERT_EQ(ads->consentUpdates.size(), 2u);

  // Its consent completes after it is gone: the start-up runs again since the first one failed.
  ads->FinishConsentGathering();
  // One call from the first AdScript and one from the duplicate. Only 0.2 s have passed, so the
  // delayed start-up has no part in this count.
  EXPECT_EQ(ads->initializeCalls, 2);
  ads->CompleteInitialize(InitializationStatus{});
  EXPECT_EQ(AdScript::statics()->_isInitialized, std::optional<bool>(true));
  Frames(2);
  EXPECT_FALSE(first->empezado) << "the singleton's flag is unaffected";

  // A third one finds the start-up completed and does not start it again.
  AddAdScript();
  ads->FinishConsentGathering();
  // Still 2, since the static value now holds true. The test has used four frames, 0.4 s, and
  // stays below the 1 s delay.
  EXPECT_EQ(ads->initializeCalls, 2);
}

// The remote value decides first: 1 gives the test unit and 0 the production unit. With 2, or with
// no remote configuration, the scene's own `test` decides. An empty production unit is replaced by
// the fallback, but only when production was chosen.
TEST_F(AdScriptTest, TestSwitchChoosesTheUnitTheVideosLoadFrom) {
  struct Case {
    std::optional<int> publicidadTest;  // none: no remote configuration singleton
    bool sceneTest;
    std::string sceneUnit;
    std::string expectedUnit;
  };
  // The fourth row, for example: 2 leaves the choice to the scene, `test` is false, so the
  // production unit is expected. In the last row the scene's unit is empty too, but `test` is
  // true, so the fallback is not used.
  const Case cases[] = {
      {1, false, padshelf_test::kProductionUnit, padshelf_test::kTestUnit},
      {0, true, padshelf_test::kProductionUnit, padshelf_test::kProductionUnit},
      {2, true, padshelf_test::kProductionUnit, padshelf_test::kTestUnit},
      {2, false, padshelf_test::kProductionUnit, padshelf_test::kProductionUnit},
      {std::nullopt, true, padshelf_test::kProductionUnit, padshelf_test::kTestUnit},
      {0, true, "", padshelf_test::kFallbackUnit},
      {std::nullopt, true, "", padshelf_test::kTestUnit},
  };
  for (const auto& c : cases) {
    // Each row needs its own world, as a second AdScript beside the first would remove itself as a
    // duplicate.
    Reset();
    // Added before AdScript, so the singleton is there when the switch is read; a row without a
    // value adds none.
    if (c.publicidadTest) AddRemoteConfig(*c.publicidadTest);
    AddAdScript([&](AdScript& a) {
      a.test = c.sceneTest;
      a.rewardedAd_ID = c.sceneUnit;
    });
    // Consent gathering is not finished in this test, so the only start-up is the delayed one and
    // exactly one load follows its completion.
    PastEmpieza();
    ads->CompleteInitialize(InitializationStatus{});
    ASSERT_EQ(ads->loads.size(), 1u);
    EXPECT_EQ(ads->loads[0].adUnitId, c.expectedUnit)
        << "publicidad_test " << (c.publicidadTest ? std::to_string(*c.publicidadTest) : "absent")
        << ", test " << c.sceneTest << ", unit '" << c.sceneUnit << "'";
  }
}

TEST_F(AdScriptTest, MalformedIdentifierIsNamedInTheLog) {
  // Only this identifier is changed; the others keep the well-formed values from AdsWorld. The
  // check happens at creation, so no frame is needed.
  AddAdScript([](AdScript& a) { a.rewardedAd_Test = "ca-app-pub-123/456"; });
  EXPECT_TRUE(Log::Contains("ads: rewardedAd_Test \"ca-app-pub-123/456\" is not in the ad service's form"));
}

TEST_F(AdScriptTest, PrivacyFormAndInspectorReportTheirOutcome) {
  auto* ad = AddAdScript();
  ad->OpenPrivacyOptions();
  ads->CompletePrivacyForm(std::string("not required"));
  ad->OpenPrivacyOptions();
  ads->CompletePrivacyForm();
  ad->OpenAdInspector();
  ads->CompleteInspector(platform::AdError{3, "inspector", "no device"});
  ad->OpenAdInspector();
  ads->CompleteInspector();

  const auto lines = padshelf_test::LogTexts();
  // Creating the component has already logged lines, so only the last six belong to the four calls
  // above: one for each privacy form, two for each inspector.
  const std::vector<std::string> tail(lines.end() - 6, lines.end());
  EXPECT_THAT(
      tail,
      ElementsAre("Failed to show consent privacy form with error: not required",
                  "Privacy form opened successfully.", "Opening ad Inspector.",
                  "Ad Inspector failed to open with error: Code: 3, Domain: inspector, Message: no device",
                  "Opening ad Inspector.", "Ad Inspector opened successfully."));
  // Counted from the end, 6 is the failed privacy form and 3 the failed inspector: the first is
  // logged as an error, the second only as information.
  EXPECT_EQ(Log::Lines()[Log::Lines().size() - 6].level, engine::LogLevel::Error);
  EXPECT_EQ(Log::Lines()[Log::Lines().size() - 3].level, engine::LogLevel::Info);
}

// ---- rewarded video ----

class RewardedVideoTest : public AdScriptTest {
 protected:
  // The shell comes before AdScript, and the video is loaded before the button exists. The fields
  // set at the end put the world in the state of a player who has pressed the button and has the
  // pop-up open.
  void SetUp() override {
    AddShell();
    AddAdScript();
    video = StartWithVideo();
    ASSERT_TRUE(video);
    button =
        AddButton("Filter", BotonReward::REWARD::MUCHAS, [](BotonReward& b) { b.keyRewardBoton = "FILTRO"; });
    // Counts payments: each reward that reaches the button adds one.
    button->AccionBotonDesbloqueado.AddListener([this] { ++actions; });
    // Gives the new button a frame to start before the pop-up is opened on it.
    Frames(1);
    popupReward->SetActive(true);
    adScript->botonRewardTemporal = &button->gameObject();
    adScript->keyBotonTemporal = "FILTRO";
    // Dropping the set-up's lines lets a test compare the complete log with its own lines.
    Log::Clear();
  }

  // Shared ownership keeps the double alive after AdScript lets go of it, so a test can still fire
  // late events on it.
  std::shared_ptr<platform::doubles::FakeRewardedAd> video;
  BotonReward* button = nullptr;
  int actions = 0;
};

TEST_F(RewardedVideoTest, WatchedVideoPaysOnceAndTheCloseAddsNoSecondLoad) {
  const std::size_t loadsBefore = ads->loads.size();
  adScript->ShowRewardedVideo();
  ASSERT_EQ(video->showCount, 1);
  video->EarnReward();

  EXPECT_EQ(actions, 1);
  // A MUCHAS button stays unmarked so it can pay again; compare the UNA_VEZ button in the last
  // test.
  EXPECT_FALSE(button->haRecompensado);
  EXPECT_EQ(adScript->keyBotonTemporal, "FILTRO");
  EXPECT_FALSE(popupReward->activeSelf());
  EXPECT_TRUE(video->destroyed) << "the video on screen is released at once";
  EXPECT_EQ(adScript->rewardedAd, nullptr);
  EXPECT_THAT(padshelf_test::LogTexts(), ElementsAre("Give reward to player !!", "ha recompensado",
                                                     "Destroying rewarded ad.", "Loading rewarded ad."));

  // The close arrives after the reward has already released the video and asked for the next one.
  // With that load still pending, the total stays at one more than before.
  video->FireClosed();
  EXPECT_EQ(ads->loads.size(), loadsBefore + 1);
  EXPECT_EQ(actions, 1);
}

TEST_F(RewardedVideoTest, CloseAfterTheNextVideoLoadedReleasesItAndLoadsAnother) {
  adScript->ShowRewardedVideo();
  video->EarnReward();
  // The only difference from the test above: the next video has arrived before the close of the
  // old one.
  auto next = ads->CompleteLoad();
  ASSERT_EQ(adScript->rewardedAd, next);
  const std::size_t loadsBefore = ads->loads.size();
  // The close acts on the video held now, not on the one that sent it, so the fresh video is
  // released. If the count was 2 before the reward, it is 3 after it and 4 after this close.
  video->FireClosed();
  EXPECT_TRUE(next->destroyed);
  EXPECT_EQ(ads->loads.size(), loadsBefore + 1);
  EXPECT_EQ(actions, 1);
}

TEST_F(RewardedVideoTest, ClosedEarlyPaysNothingKeepsThePopupAndReloads) {
  const std::size_t loadsBefore = ads->loads.size();
  adScript->ShowRewardedVideo();
  // Closing without EarnReward runs the release and the reload but not the payment, so the pop-up
  // and its waiting button are left as they were.
  video->FireClosed();
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(popupReward->activeSelf());
  EXPECT_TRUE(video->destroyed);
  EXPECT_EQ(ads->loads.size(), loadsBefore + 1);
  EXPECT_THAT(padshelf_test::LogTexts(), ElementsAre("Rewarded ad full screen content closed.",
                                                     "Destroying rewarded ad.", "Loading rewarded ad."));
}

TEST_F(RewardedVideoTest, FailedShowIsLoggedAndReloads) {
  adScript->ShowRewardedVideo();
  video->FireFailedToOpen(platform::AdError{1, "ads", "no fill"});
  EXPECT_TRUE(Log::Contains(
      "Rewarded ad failed to open full screen content with error : Code: 1, Domain: ads, Message: no fill"));
  EXPECT_TRUE(video->destroyed);
  // A failed show ends like a close: the video is released and one new load waits for its answer.
  EXPECT_EQ(ads->pendingLoads(), 1u);
  EXPECT_EQ(actions, 0);
}

TEST_F(RewardedVideoTest, NoVideoReadyLogsAndLeavesThePopupOpen) {
  // The first of three ways to have nothing to show: a video is held but cannot be shown. The
  // other two are a load still under way and a load that failed.
  video->canShow = false;
  adScript->ShowRewardedVideo();
  EXPECT_EQ(video->showCount, 0);

  adScript->LoadAdRewardVideo();  // a load under way: nothing held
  adScript->ShowRewardedVideo();
  ads->FailLoad(platform::AdError{2, "ads", "network"});
  adScript->ShowRewardedVideo();

  EXPECT_TRUE(
      Log::Contains("Rewarded ad failed to load an ad with error : Code: 2, Domain: ads, Message: network"));
  EXPECT_EQ(ads->pendingLoads(), 0u) << "a failed load is not retried";
  const auto lines = padshelf_test::LogTexts();
  // One line for each of the three attempts; a failed load adds its own line but not this one.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Rewarded ad not ready"), 3);
  EXPECT_TRUE(popupReward->activeSelf());
  EXPECT_EQ(actions, 0);
}

TEST_F(RewardedVideoTest, LoadAnswersAndInformationalEventsAreLogged) {
  adScript->LoadAdRewardVideo();
  // Neither a video nor an error: the answer is logged as unexpected, and the load that follows
  // shows that it does not block later ones.
  ads->CompleteLoadWith(nullptr, std::nullopt);
  EXPECT_TRUE(Log::Contains("Unexpected error: Rewarded load event fired with null ad and null error."));

  adScript->LoadAdRewardVideo();
  auto fresh = ads->CompleteLoad();
  ASSERT_TRUE(fresh);
  // Matches only the beginning of the response text, so the rest of the response may change
  // without breaking the test.
  EXPECT_TRUE(Log::Contains("Rewarded ad loaded with response : { \"Response ID\": \"fake-response\""));
  // The amount is logged as it comes, 10000, without conversion to whole currency units.
  fresh->FirePaid(platform::AdValue{10000, "USD"});
  fresh->FireImpressionRecorded();
  fresh->FireClicked();
  fresh->FireOpened();
  const auto lines = padshelf_test::LogTexts();
  EXPECT_THAT(std::vector<std::string>(lines.end() - 4, lines.end()),
              ElementsAre("Rewarded ad paid 10000 USD.", "Rewarded ad recorded an impression.",
                          "Rewarded ad was clicked.", "Rewarded ad full screen content opened."));
}

TEST_F(RewardedVideoTest, RewardReachingAOneTimeButtonOnlyClosesThePopup) {
  auto* once = AddButton("Once", BotonReward::REWARD::UNA_VEZ);
  int onceActions = 0;
  once->AccionBotonDesbloqueado.AddListener([&] { ++onceActions; });
  Frames(1);
  // Points the waiting reward at the one-time button, replacing the one from SetUp.
  adScript->botonRewardTemporal = &once->gameObject();
  // Called directly, with no video shown, to reach the payment step alone. For this kind of button
  // it leaves the listener uncalled, yet the pop-up still closes.
  adScript->RecompensaDeVideo();
  EXPECT_EQ(onceActions, 0);
  EXPECT_TRUE(once->haRecompensado);
  EXPECT_FALSE(popupReward->activeSelf());
}

}  // namespace
