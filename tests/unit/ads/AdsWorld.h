// A small world for the ad components' tests: the shell with its reward and no-connection pop-ups,
// the ad service double for consent and ads, in-memory preferences and a device with a network switch.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdScript.h"
#include "ads/AdsTypes.h"
#include "ads/BotonReward.h"
#include "ads/MuestraReward.h"
#include "config/ConfigTypes.h"
#include "config/RemoteConfigMain.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/testing/FakeAds.h"
#include "platform/testing/FakeDevice.h"
#include "platform/testing/FakeRemoteConfig.h"
#include "platform/testing/MemoryPreferences.h"
#include "shell/IniciandoApp.h"
#include "shell/ShellTypes.h"

namespace padshelf_test {

constexpr const char* kAppId = "ca-app-pub-0000000000000000~0000000000";
constexpr const char* kProductionUnit = "ca-app-pub-0000000000000000/1111111111";
constexpr const char* kTestUnit = "ca-app-pub-0000000000000000/0000000000";
constexpr const char* kFallbackUnit = "ca-app-pub-0000000000000000/2222222222";
constexpr float kStep = 0.1f;

inline std::vector<std::string> LogTexts() {
  std::vector<std::string> out;
  for (const auto& line : engine::Log::Lines()) out.push_back(line.text);
  return out;
}

class AdsWorld {
 public:
  AdsWorld() {
    engine::Log::SetEcho(false);
    engine::RegisterEngineTypes(registry);
    padshelf::RegisterConfigTypes(registry);
    padshelf::RegisterShellTypes(registry);
    padshelf::RegisterAdsTypes(registry);
    Reset();
  }

  // A fresh world and services (for tables of cases); the log is cleared.
  void Reset() {
    world.reset();
    ads = std::make_unique<platform::doubles::FakeAds>();
    prefs = std::make_unique<platform::doubles::MemoryPreferences>();
    world = std::make_unique<engine::World>(registry);
    world->Provide<platform::ConsentService>(ads.get());
    world->Provide<platform::AdService>(ads.get());
    world->Provide<platform::Preferences>(prefs.get());
    world->Provide<platform::Device>(&device);
    world->Provide<platform::RemoteConfig>(&remote);  // its check stays pending: fields keep their values
    shell = nullptr;
    adScript = nullptr;
    engine::Log::Clear();
  }

  // The shell with its two pop-ups (the reward pop-up carries MuestraReward).
  padshelf::IniciandoApp* AddShell() {
    world->BeginSceneBuild();
    auto* object = world->CreateObject("Shell");
    popupReward = world->CreateObject("popupReward");
    muestra = popupReward->AddComponent<padshelf::MuestraReward>();
    popupSinConexion = world->CreateObject("popupSinConexionGame");
    popupSinConexion->SetActive(false);
    shell = object->AddComponent<padshelf::IniciandoApp>();
    shell->popupReward = popupReward;
    shell->popupSinConexionGame = popupSinConexion;
    shell->tiempoCargando = 1;
    world->EndSceneBuild();
    return shell;
  }

  // An AdScript with the identifiers a scene gives it; `scene` changes them before creation.
  padshelf::AdScript* AddAdScript(const std::function<void(padshelf::AdScript&)>& scene = {}) {
    world->BeginSceneBuild();
    auto* object = world->CreateObject("AdScript");
    auto* component = object->AddComponent<padshelf::AdScript>();
    component->appId = kAppId;
    component->rewardedAd_ID = kProductionUnit;
    component->rewardedAd_Test = kTestUnit;
    component->rewardedAd_Fallback = kFallbackUnit;
    if (scene) scene(*component);
    world->EndSceneBuild();
    if (!adScript) adScript = component;
    return component;
  }

  padshelf::RemoteConfigMain* AddRemoteConfig(int publicidadTest) {
    world->BeginSceneBuild();
    auto* config = world->CreateObject("RemoteConfig")->AddComponent<padshelf::RemoteConfigMain>();
    config->publicidad_test = publicidadTest;
    world->EndSceneBuild();
    return config;
  }

  padshelf::BotonReward* AddButton(const std::string& name, padshelf::BotonReward::REWARD kind,
                                   const std::function<void(padshelf::BotonReward&)>& scene = {}) {
    world->BeginSceneBuild();
    auto* object = world->CreateObject(name);
    auto* button = object->AddComponent<padshelf::BotonReward>();
    button->tipoReward = kind;
    if (scene) scene(*button);
    world->EndSceneBuild();
    return button;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->Tick(kStep);
  }
  // Past the second start-up's 1 s delay.
  void PastEmpieza() { Frames(12); }

  // Consent gathered, both start-ups complete and the first video loaded; returns that video.
  std::shared_ptr<platform::doubles::FakeRewardedAd> StartWithVideo() {
    ads->FinishConsentGathering();
    ads->CompleteInitialize(platform::InitializationStatus{});
    PastEmpieza();
    ads->CompleteInitialize(platform::InitializationStatus{});
    return ads->CompleteLoad();
  }

  engine::TypeRegistry registry;
  platform::doubles::FakeDevice device;
  platform::doubles::FakeRemoteConfig remote;
  std::unique_ptr<platform::doubles::FakeAds> ads;
  std::unique_ptr<platform::doubles::MemoryPreferences> prefs;
  std::unique_ptr<engine::World> world;
  padshelf::IniciandoApp* shell = nullptr;
  padshelf::AdScript* adScript = nullptr;
  engine::GameObject* popupReward = nullptr;
  engine::GameObject* popupSinConexion = nullptr;
  padshelf::MuestraReward* muestra = nullptr;
};

}  // namespace padshelf_test
