// The desktop ad screens of the AdOverlay prefab driving the simulated ad service: the consent
// dialog (pressed or answered by itself), the privacy options form, the inspector and the rewarded
// video's countdown, which pays only when it runs to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "desktop/AdDialogs.h"
#include "desktop/Registration.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "platform/SimulatedAds.h"

namespace {

// Simulated seconds per step. Nothing here waits in real time.
constexpr float kStep = 0.1f;
const std::string kUnit = "ca-app-pub-0000000000000000/0000000001";

class AdDialogsTest : public ::testing::Test {
 protected:
  // The order matters: the types are registered before the prefab that uses them is loaded, the
  // assets are provided to the world before that too, and the settings are filled in before the ad
  // service receives them. With no load delay, LoadedAd needs just a couple of steps.
  AdDialogsTest() {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    desktop::RegisterAllTypes(registry_);  // the app's types: the prefab's back buttons are the shell's
    assets_ = std::make_unique<engine::Assets>(
        engine::Assets::Settings::UnderRoot(std::filesystem::path(PADSHELF_SOURCE_DIR) / "assets"));
    world_ = std::make_unique<engine::World>(registry_);
    world_->Provide<engine::Assets>(assets_.get());
    auto prefab = engine::LoadPrefab(*world_, *assets_, "AdOverlay");
    EXPECT_TRUE(prefab) << prefab.error().message;
    overlay_ = world_->Instantiate(**prefab);
    dialogs_ = overlay_->GetComponent<desktop::AdDialogs>();
    settings_.loadDelaySeconds = 0;
    ads_ = std::make_unique<platform::SimulatedAds>(world_->mainThread(), settings_);
    ads_->SetPresenter(dialogs_);
  }
  // The ad service was built on the world's main thread object and points at a dialog the world
  // owns, so it goes first.
  ~AdDialogsTest() override {
    ads_.reset();
    world_.reset();
  }

  // Advances the ads and then the world, step by step, so what a tick changes reaches the ads one
  // step later. The small margin absorbs rounding in the summed float: Run(0.1f) makes one step
  // and Run(0.5f) five, where a sum just below the target would otherwise add another.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kStep) {
      ads_->Update(world_->time());
      world_->Tick(kStep);
    }
  }
  // A path that does not exist counts as hidden. Each of the four screens is also expected to be
  // visible in some test, which is what catches a renamed object.
  bool Shown(const std::string& path) const {
    engine::GameObject* o = world_->FindPath(path);
    return o && o->activeInHierarchy();
  }
  // False when the object is missing, has no Button, or the button turns the press down, so tests
  // can assert on the press itself.
  bool Press(const std::string& path) {
    engine::GameObject* o = world_->FindPath(path);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    return button && button->Press();
  }
  // Consent gathering up to its end; returns the error, if any, once it has ended.
  void StartGathering() {
    // gathered_ is kept apart from the error because an empty error means success and would look
    // the same as no answer yet. Both are members, so the callback may arrive in any later Run.
    platform::GatherConsent(*ads_, {}, [this](std::optional<std::string> error) {
      gathered_ = true;
      gatherError_ = std::move(error);
    });
  }
  // The load callback writes to a local by reference, so it has to arrive during the Run below,
  // before this returns. If it does not, the expectation fails and the caller gets null.
  std::shared_ptr<platform::RewardedAd> LoadedAd() {
    ads_->Initialize([](auto) {});
    std::shared_ptr<platform::RewardedAd> ad;
    ads_->LoadRewardedAd(kUnit, {}, [&ad](auto loaded, auto) { ad = std::move(loaded); });
    Run(2 * kStep);
    EXPECT_TRUE(ad);
    return ad;
  }

  // Declared in order of dependence: members are destroyed in reverse, so the registry and the
  // assets outlive the world that was given them.
  engine::TypeRegistry registry_;
  std::unique_ptr<engine::Assets> assets_;
  std::unique_ptr<engine::World> world_;
  engine::GameObject* overlay_ = nullptr;
  // Owned by the world through overlay_, and not to be used once the overlay is destroyed.
  desktop::AdDialogs* dialogs_ = nullptr;
  platform::SimulatedAdsSettings settings_;
  std::unique_ptr<platform::SimulatedAds> ads_;
  bool gathered_ = false;
  std::optional<std::string> gatherError_;
};

TEST_F(AdDialogsTest, EveryScreenStartsHidden) {
  Run(kStep);
  for (const char* path :
       {"/AdOverlay/Consent", "/AdOverlay/Privacy", "/AdOverlay/Inspector", "/AdOverlay/Rewarded"}) {
    EXPECT_FALSE(Shown(path)) << path;
  }
}

TEST_F(AdDialogsTest, ConsentButtonsGiveTheUsersAnswer) {
  const struct {
    const char* button;
    bool canRequestAds;
  } cases[] = {{"/AdOverlay/Consent/ConsentPanel/ConsentAccept", true},
               {"/AdOverlay/Consent/ConsentPanel/ConsentDecline", false}};
  for (const auto& c : cases) {
    // A new service for each case, so the answer of the previous case is not remembered. It knows
    // no presenter until it is given one again.
    ads_ = std::make_unique<platform::SimulatedAds>(world_->mainThread(), settings_);
    ads_->SetPresenter(dialogs_);
    gathered_ = false;
    StartGathering();
    Run(5);  // a user takes their time: no answer comes by itself
    ASSERT_TRUE(Shown("/AdOverlay/Consent")) << c.button;
    EXPECT_FALSE(gathered_);
    ASSERT_TRUE(Press(c.button));
    Run(2 * kStep);
    EXPECT_TRUE(gathered_) << c.button;
    // The error is dereferenced only when the expectation fails, that is, when there is one:
    // googletest does not evaluate the message otherwise.
    EXPECT_FALSE(gatherError_) << *gatherError_;
    EXPECT_EQ(ads_->CanRequestAds(), c.canRequestAds) << c.button;
    EXPECT_FALSE(Shown("/AdOverlay/Consent"));
  }
}

TEST_F(AdDialogsTest, HeadlessConsentAnswersItselfAfterOneSecondWithTheSetting) {
  for (bool accept : {true, false}) {
    ads_ = std::make_unique<platform::SimulatedAds>(world_->mainThread(), settings_);
    ads_->SetPresenter(dialogs_);
    // The dialog is the same object in both passes, so both fields are written each time, and
    // before the gathering starts.
    dialogs_->answerConsentAutomatically = true;
    dialogs_->autoAccept = accept;
    gathered_ = false;
    StartGathering();
    // Half a second is short of the dialog's one second. The next Run brings the total to 1.5 s,
    // past it.
    Run(0.5f);
    EXPECT_TRUE(Shown("/AdOverlay/Consent"));
    EXPECT_FALSE(gathered_);
    Run(1);
    EXPECT_TRUE(gathered_);
    EXPECT_FALSE(Shown("/AdOverlay/Consent"));
    EXPECT_EQ(ads_->CanRequestAds(), accept);
  }
}

TEST_F(AdDialogsTest, PrivacyFormAndInspectorWaitForTheirButtons) {
  StartGathering();
  Run(2 * kStep);
  // Consent is granted first so that the later denial shows as a change of CanRequestAds from true
  // to false.
  ASSERT_TRUE(Press("/AdOverlay/Consent/ConsentPanel/ConsentAccept"));
  Run(2 * kStep);
  ASSERT_TRUE(ads_->CanRequestAds());

  // Starts with a value, since success is reported as no error: only a callback that really ran
  // can clear it. inspectorError below works the same way.
  std::optional<std::string> privacyError = "not answered";
  ads_->ShowPrivacyOptionsForm([&](std::optional<std::string> error) { privacyError = std::move(error); });
  Run(3);
  ASSERT_TRUE(Shown("/AdOverlay/Privacy"));
  ASSERT_TRUE(Press("/AdOverlay/Privacy/PrivacyPanel/PrivacyDeny"));
  Run(2 * kStep);
  EXPECT_FALSE(privacyError);
  EXPECT_FALSE(ads_->CanRequestAds());
  EXPECT_FALSE(Shown("/AdOverlay/Privacy"));

  ads_->Initialize([](auto) {});
  std::optional<platform::AdError> inspectorError = platform::AdError{};
  bool inspectorDone = false;
  ads_->OpenAdInspector([&](std::optional<platform::AdError> error) {
    inspectorDone = true;
    inspectorError = std::move(error);
  });
  Run(3);
  ASSERT_TRUE(Shown("/AdOverlay/Inspector"));
  EXPECT_FALSE(inspectorDone);
  ASSERT_TRUE(Press("/AdOverlay/Inspector/InspectorPanel/InspectorClose"));
  Run(2 * kStep);
  EXPECT_TRUE(inspectorDone);
  EXPECT_FALSE(inspectorError);
  EXPECT_FALSE(Shown("/AdOverlay/Inspector"));
}

TEST_F(AdDialogsTest, VideoWatchedToTheEndPaysOnceAndCloses) {
  auto ad = LoadedAd();
  int rewards = 0;
  int closed = 0;
  // Set before Show, so the close event cannot come while no handler is in place.
  ad->SetEvents({.OnAdFullScreenContentClosed = [&] { ++closed; }});
  ad->Show([&](const platform::Reward&) { ++rewards; });
  Run(kStep);
  ASSERT_TRUE(Shown("/AdOverlay/Rewarded"));
  // The figures fit the time left rounded up: about 4.9 s gives 5 here, and after 2.6 s about 2.4
  // s gives 3.
  EXPECT_EQ(dialogs_->countdownText->text, "5");
  Run(2.5f);
  EXPECT_EQ(dialogs_->countdownText->text, "3");
  EXPECT_EQ(rewards, 0);
  Run(3);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Shown("/AdOverlay/Rewarded"));
  // Runs well past the end to show that the reward is not paid a second time.
  Run(5);
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdDialogsTest, VideoClosedEarlyPaysNothing) {
  auto ad = LoadedAd();
  int rewards = 0;
  int closed = 0;
  ad->SetEvents({.OnAdFullScreenContentClosed = [&] { ++closed; }});
  ad->Show([&](const platform::Reward&) { ++rewards; });
  // Four of the five seconds, so the close button comes before the reward is due. The three
  // seconds after it pass the original end, where a countdown still running would pay.
  Run(4);
  ASSERT_TRUE(Press("/AdOverlay/Rewarded/RewardedClose"));
  Run(3);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Shown("/AdOverlay/Rewarded"));
}

TEST_F(AdDialogsTest, RemovedOverlayTellsTheHost) {
  bool told = false;
  // Clearing the presenter here keeps the ad service from holding a pointer to a destroyed dialog,
  // both in the Run below and when the fixture is torn down.
  dialogs_->onDestroyed = [&] {
    told = true;
    ads_->SetPresenter(nullptr);
  };
  world_->Destroy(overlay_);
  Run(kStep);
  EXPECT_TRUE(told);
}

}  // namespace
