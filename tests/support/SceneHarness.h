// Loads the app's real scene (assets/scenes/main.json) headless into a world with every registered
// component type and the platform doubles, and steps it with a fixed time step. The stored
// preferences and the device outlive a launch, so Relaunch() is the app's next start on the same
// device. Used by the scene tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "desktop/Registration.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "platform/DesktopCapture.h"
#include "platform/StdRandom.h"
#include "platform/testing/FakeAds.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeDevice.h"
#include "platform/testing/FakeHttp.h"
#include "platform/testing/FakeJava.h"
#include "platform/testing/FakeRemoteConfig.h"
#include "platform/testing/FakeReview.h"
#include "platform/testing/MemoryPreferences.h"
#include "platform/testing/RecordingAnalytics.h"
#include "platform/testing/RecordingShareSheet.h"

namespace padshelf_test {

class SceneHarness {
 public:
  static constexpr float kStep = 1.0f / 30.0f;

  // The services of one run of the app; a relaunch gets fresh ones.
  struct Run {
    platform::doubles::FakeRemoteConfig remote;
    platform::doubles::FakeAds ads;
    platform::doubles::FakeHttp http;
    platform::doubles::RecordingAnalytics analytics;
    platform::doubles::FakeReview review;
    platform::doubles::RecordingShareSheet share;
    platform::doubles::FakeJava java;
    platform::doubles::FakeClock clock;
    platform::StdRandom random{7u};
  };

  SceneHarness() {
    engine::Log::SetEcho(false);
    desktop::RegisterAllTypes(registry_);
    device.version = "1.6";
    device.language = "English";
  }
  ~SceneHarness() { world_.reset(); }
  SceneHarness(const SceneHarness&) = delete;
  SceneHarness& operator=(const SceneHarness&) = delete;

  static std::filesystem::path AssetsDir() { return std::filesystem::path(PADSHELF_SOURCE_DIR) / "assets"; }

  // Fresh services for the next launch, to script before Launch().
  Run& next() {
    if (!next_) next_ = std::make_unique<Run>();
    return *next_;
  }

  // Starts the app on the real scene: the world, the services, the scene; the log is cleared first.
  // Fails the test when the scene does not load.
  void Launch() {
    world_.reset();
    run_ = next_ ? std::move(next_) : std::make_unique<Run>();
    engine::Log::Clear();
    assets_ = std::make_unique<engine::Assets>(engine::Assets::Settings::UnderRoot(AssetsDir()));
    world_ = std::make_unique<engine::World>(registry_);
    engine::World& w = *world_;
    w.Provide<engine::Assets>(assets_.get());
    w.Provide<platform::Preferences>(&prefs);
    w.Provide<platform::Device>(&device);
    w.Provide<platform::RemoteConfig>(&run_->remote);
    w.Provide<platform::ConsentService>(&run_->ads);
    w.Provide<platform::AdService>(&run_->ads);
    w.Provide<platform::Http>(&run_->http);
    w.Provide<platform::Analytics>(&run_->analytics);
    w.Provide<platform::ReviewService>(&run_->review);
    w.Provide<platform::ShareSheet>(&run_->share);
    w.Provide<platform::Java>(&run_->java);
    w.Provide<platform::Clock>(&run_->clock);
    w.Provide<platform::Random>(&run_->random);
    w.Provide<platform::Capture>(&capture);
    w.SetSceneLoader(engine::MakeSceneLoader(*assets_));
    auto loaded = engine::LoadScene(w, *assets_, AssetsDir() / "scenes" / "main.json");
    ASSERT_TRUE(loaded) << loaded.error().message;
  }
  // The next start of the app on the same device and preferences.
  void Relaunch() { Launch(); }

  engine::World& world() { return *world_; }
  Run& run() { return *run_; }
  platform::doubles::FakeAds& ads() { return run_->ads; }
  platform::doubles::FakeRemoteConfig& remote() { return run_->remote; }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world_->Tick(kStep);
  }
  void Wait(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }
  // Runs frames until the object at `path` is shown; false after `limit` seconds of app time.
  bool UntilShown(const std::string& path, float limit = 30) {
    for (float t = 0; t < limit; t += kStep) {
      if (Shown(path)) return true;
      world_->Tick(kStep);
    }
    return Shown(path);
  }

  engine::GameObject* Object(const std::string& path) const { return world_->FindPath(path); }
  bool Shown(const std::string& path) const {
    engine::GameObject* o = Object(path);
    return o && o->activeInHierarchy();
  }
  template <class T>
  T* Get(const std::string& path) const {
    engine::GameObject* o = Object(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Presses the button at `path` as a user would: it must be shown and interactable.
  bool Press(const std::string& path) {
    auto* button = Get<engine::Button>(path);
    return button && button->Press();
  }

  // The ad service answers the app's consent gathering and its consent-path start-up.
  void AnswerConsent(bool adsAllowed = true) {
    run_->ads.canRequestAds = adsAllowed;
    run_->ads.FinishConsentGathering();
  }
  // Completes every start-up the app has asked the ad service for; false when none was pending.
  bool CompleteStartUps(bool succeed = true) {
    bool any = false;
    while (run_->ads.CompleteInitialize(succeed ? std::optional(platform::InitializationStatus{})
                                                : std::nullopt)) {
      any = true;
    }
    return any;
  }

  // The next launch's remote configuration answers every call at once, with these server values.
  void ServeRemote(const std::map<std::string, std::string>& values = {}) {
    using Op = platform::doubles::FakeRemoteConfig::Operation;
    auto& remote = next().remote;
    for (Op op : {Op::CheckDependencies, Op::SetDefaults, Op::Fetch, Op::Activate}) {
      remote.SetAnswer(op, platform::doubles::FakeRemoteConfig::Answer::Complete);
    }
    for (const auto& [key, text] : values) remote.SetRemoteValue(key, text);
  }

  // A later launch (policy accepted, versions equal) up to the main menu, the ad service started
  // and its first video loaded, which it returns.
  std::shared_ptr<platform::doubles::FakeRewardedAd> LaunchToMenu(
      const std::map<std::string, std::string>& remote = {}) {
    prefs.SetInt("POLITICA", 1);
    ServeRemote(remote);
    Launch();
    Frames(1);
    AnswerConsent();
    CompleteStartUps();
    Wait(1.2f);  // the second start-up, one second after start
    CompleteStartUps();
    auto ad = run_->ads.CompleteLoad();
    EXPECT_TRUE(UntilShown("/Canvas/pantallaMenu", 10));
    Frames(1);  // the menu's components start
    return ad;
  }

  platform::doubles::MemoryPreferences prefs;
  platform::doubles::FakeDevice device;
  platform::DesktopCapture capture{device};  // PNGs land in device.files

 private:
  engine::TypeRegistry registry_;
  std::unique_ptr<engine::Assets> assets_;
  std::unique_ptr<Run> next_;
  std::unique_ptr<Run> run_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace padshelf_test
