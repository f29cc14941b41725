// The app's one point of contact with the ad service: consent gathering, the two start-ups, the privacy
// options form, the ad inspector and the rewarded video that reward-gated buttons ask for.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Singleton.h"
#include "platform/Ads.h"

namespace padshelf {

class AdScript;

// Per-world statics of AdScript: the singleton, the test devices and the state of the consent-path start-up.
struct AdScriptStatics {
  engine::Ref<AdScript> instance;
  // The emulator marker and one device hash; nothing reads them.
  std::vector<std::string> TestDeviceIds{"EMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
  // No value: the consent-path start-up has not begun (or failed); false: begun; true: completed.
  std::optional<bool> _isInitialized;
};

class AdScript : public engine::Component, public engine::Singleton<AdScript, AdScriptStatics> {
 public:
  // Seconds from start to the second start-up.
  static constexpr float kStartDelay = 1.0f;

  bool inicializadoContent = false;
  // The shell's signal: consent allowed ads and the consent-path start-up completed.
  bool empezado = false;
  bool test = true;
  std::string appId;
  std::string rewardedAd_ID;
  std::string rewardedAd_Test;
  // The second production rewarded unit, used when the scene leaves rewardedAd_ID empty.
  std::string rewardedAd_Fallback;

  // The loaded rewarded video, or none.
  std::shared_ptr<platform::RewardedAd> rewardedAd;
  // The reward-gated button that asked for the current video, and its stored key.
  engine::Ref<engine::GameObject> botonRewardTemporal;
  std::optional<std::string> keyBotonTemporal;

  // The way forward for the shell when `empezado` will not come. Each is set once on the component
  // whose consent gathering or start-up reported it, and never cleared:
  //  - noSePuedenPedirAnuncios: consent gathering ended without permission to request ads (or no
  //    consent service is provided);
  //  - inicioFallido: the consent-path start-up reported failure (or no ad service is provided).
  // The shell schedules its start-up check once when `empezado` or either flag reads true.
  bool noSePuedenPedirAnuncios = false;
  bool inicioFallido = false;

  // Creation: the singleton rule, the fallback unit, consent gathering.
  void Awake() override;
  // Schedules the second start-up.
  void Start() override;
  // Raises `empezado` once the consent-path start-up has completed.
  void Update() override;

  void Singleton();
  void Empieza();
  void OpenPrivacyOptions();
  void OpenAdInspector();

  // Rewarded video.
  void ShowRewardedVideo();
  void RecompensaDeVideo();
  void LoadAdRewardVideo();
  void DestroyAdRewardVideo();

  static void Describe(engine::TypeInfo<AdScript>& t);

 private:
  // Consent gathering and the consent-path start-up. The handlers hold the component weakly: a
  // duplicate removed at creation still has its completions logged and the shared state kept.
  static void OnConsentGathered(engine::Ref<AdScript> self, platform::ConsentService& consent,
                                const std::optional<std::string>& error);
  static void FirstStartUp(engine::Ref<AdScript> self);
  static void OnFirstStartUp(engine::Ref<AdScript> self,
                             const std::optional<platform::InitializationStatus>& status);

  void RewardedAdEvents(const std::shared_ptr<platform::RewardedAd>& ad);
  void OnRewardedLoaded(std::shared_ptr<platform::RewardedAd> ad,
                        const std::optional<platform::AdError>& error);
  void OnRewardEarned();
  // After the full-screen content closed or failed: release the held video and load the next one.
  void ReloadAfterFullScreen();
  void CheckIdentifiers() const;

  // The ad service's consent component.
  platform::ConsentService* _consentController = nullptr;
};

}  // namespace padshelf
