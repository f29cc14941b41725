// The ad service component: consent, the consent-path start-up and the second start-up, the two
// service commands and the rewarded video.
#include "ads/AdScript.h"

#include <utility>

#include "ads/BotonReward.h"
#include "config/RemoteConfigMain.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "shell/Shell.h"

namespace padshelf {
namespace {

using engine::Log;

// Looks the service up through the current world because FirstStartUp is static and may run after
// its component is gone. Returns null both when no world is current and when the world provides no
// ad service, so callers need a single check.
platform::AdService* CurrentAdService() {
  auto* world = engine::World::currentOrNull();
  return world ? world->Service<platform::AdService>() : nullptr;
}

// `what` must be a clause that completes the sentence: "no rewarded video can load" gives "ads: no
// ad service is provided, so no rewarded video can load (the host must provide one)".
void LogNoAdService(const char* what) {
  Log::Error(std::string("ads: no ad service is provided, so ") + what + " (the host must provide one)");
}

}  // namespace

// ---- creation, start, frame ----

void AdScript::Awake() {
  Singleton();
  // Filled in before CheckIdentifiers, so the unit that will really be requested is the one
  // checked. Empieza may still replace it with the test unit.
  if (rewardedAd_ID.empty()) rewardedAd_ID = rewardedAd_Fallback;
  CheckIdentifiers();

  Log::Info("Google Mobile Ads gathering consent.");
  _consentController = world().Service<platform::ConsentService>();
  if (!_consentController) {
    Log::Error(
        "ads: no consent service is provided, so consent cannot be gathered and no ads are requested "
        "(the host must provide one)");
    // Raised here because no consent callback will ever come to raise it. The early return also
    // leaves _consentController null, which OpenPrivacyOptions tests for.
    noSePuedenPedirAnuncios = true;
    return;
  }
  platform::ConsentService& consent = *_consentController;
  // The callback gets the component as a Ref that can turn out empty, but the consent service by
  // plain reference, so the service has to outlive the request.
  engine::Ref<AdScript> self(this);
  platform::GatherConsent(
      consent, platform::ConsentRequestParameters{},
      [self, &consent](std::optional<std::string> error) { OnConsentGathered(self, consent, error); });
}

void AdScript::Start() { Invoke(&AdScript::Empieza, kStartDelay); }

void AdScript::Update() {
  // A one-way latch: it rises on the first frame after OnFirstStartUp has set inicializadoContent,
  // and nothing here lowers it.
  if (inicializadoContent && !empezado) empezado = true;
}

void AdScript::Singleton() {
  // Called again on the singleton itself (from the automation), the rule changes nothing.
  ClaimInstance();
}

void AdScript::CheckIdentifiers() const {
  // An empty identifier counts as not configured and is passed over. A malformed one is only
  // logged: start-up goes on with it. `application` selects both the validator and the separator
  // named in the message, '~' for an app and '/' for an ad unit.
  const auto check = [](const char* name, const std::string& id, bool application) {
    if (id.empty()) return;
    const bool valid = application ? platform::IsAdApplicationId(id) : platform::IsAdUnitId(id);
    if (!valid) {
      Log::Error(std::string("ads: ") + name + " \"" + id +
                 "\" is not in the ad service's form (ca-app-pub-, 16 " + "digits, " +
                 (application ? "'~'" : "'/'") + ", 10 digits); correct it in the scene");
    }
  };
  check("appId", appId, true);
  check("rewardedAd_ID", rewardedAd_ID, false);
  check("rewardedAd_Test", rewardedAd_Test, false);
  check("rewardedAd_Fallback", rewardedAd_Fallback, false);
}

// ---- consent and the consent-path start-up ----

void AdScript::OnConsentGathered(engine::Ref<AdScript> self, platform::ConsentService& consent,
                                 const std::optional<std::string>& error) {
  // An error does not decide the outcome. Both branches only log, and CanRequestAds below chooses
  // the path, so a failed update can still lead to a start-up if the service already permits
  // requests.
  if (error) {
    Log::Error("Failed to gather consent with error: " + *error);
  } else {
    Log::Info("Google Mobile Ads consent updated: " +
              std::string(platform::ToString(consent.GetConsentStatus())));
  }
  if (consent.CanRequestAds()) {
    // Called even when the component is gone, since the start-up state belongs to the world's
    // statics. Only the flag in the other branch needs a live component.
    FirstStartUp(self);
  } else if (AdScript* me = self.get()) {
    me->noSePuedenPedirAnuncios = true;
  }
}

void AdScript::FirstStartUp(engine::Ref<AdScript> self) {
  Statics* s = statics();
  // Any value blocks a new start: false means one is running, true that one has completed. Two
  // components whose consent completes in turn therefore initialize the service once on this path.
  if (!s || s->_isInitialized.has_value()) return;
  platform::AdService* ads = CurrentAdService();
  if (!ads) {
    LogNoAdService("the ad service cannot start");
    if (AdScript* me = self.get()) me->inicioFallido = true;
    return;
  }
  // Marked before the call. If Initialize ran its callback at once, setting this afterwards would
  // overwrite the final true, or the reset after a failure, with false.
  s->_isInitialized = false;
  Log::Info("Google Mobile Ads Initializing.");
  ads->Initialize(
      [self](std::optional<platform::InitializationStatus> status) { OnFirstStartUp(self, status); });
}

void AdScript::OnFirstStartUp(engine::Ref<AdScript> self,
                              const std::optional<platform::InitializationStatus>& status) {
  // Statics and component are both looked up again, since either may have disappeared while the
  // service was initializing. Each is then updated independently of the other.
  Statics* s = statics();
  AdScript* me = self.get();
  if (!status) {
    Log::Error("Google Mobile Ads initialization failed.");
    // Back to no value rather than false: false would read as still running and make FirstStartUp
    // refuse every later attempt.
    if (s) s->_isInitialized.reset();
    if (me) me->inicioFallido = true;
    return;
  }
  for (const auto& adapter : status->adapters) {
    Log::Info("Adapter " + adapter.name + " is " + std::string(platform::ToString(adapter.state)));
  }
  Log::Info("Google Mobile Ads initialization complete.");
  // The outcome is recorded twice: on the component, where the next Update turns it into
  // `empezado`, and in the statics, where it guards against another start.
  if (me) me->inicializadoContent = true;
  if (s) s->_isInitialized = true;
}

// ---- second start-up and the service commands ----

void AdScript::Empieza() {
  // The remote value overrides the component's `test` only when it is 0 or 1. With `test` true, a
  // remote 0 keeps the production unit, while a remote 5 or no remote component leaves `test` true
  // and selects the test unit.
  if (const RemoteConfigMain* remote = RemoteConfigMain::instance()) {
    if (remote->publicidad_test == 1) test = true;
    if (remote->publicidad_test == 0) test = false;
  }
  // Must come before Initialize, whose callback reads rewardedAd_ID through LoadAdRewardVideo. The
  // replacement stays, so later reloads request the test unit too.
  if (test) rewardedAd_ID = rewardedAd_Test;
  platform::AdService* ads = world().Service<platform::AdService>();
  if (!ads) {
    LogNoAdService("no rewarded video will load");
    return;
  }
  engine::Ref<AdScript> self(this);
  // The first load waits for this callback. The state of the consent path, _isInitialized and
  // inicioFallido, is not touched here.
  ads->Initialize([self](std::optional<platform::InitializationStatus>) {
    if (AdScript* me = self.get()) me->LoadAdRewardVideo();
  });
}

void AdScript::OpenPrivacyOptions() {
  if (!_consentController) {
    Log::Error("ads: no consent service is provided, so the privacy options form cannot be shown");
    return;
  }
  _consentController->ShowPrivacyOptionsForm([](std::optional<std::string> error) {
    if (error) {
      Log::Error("Failed to show consent privacy form with error: " + *error);
    } else {
      Log::Info("Privacy form opened successfully.");
    }
  });
}

void AdScript::OpenAdInspector() {
  Log::Info("Opening ad Inspector.");
  platform::AdService* ads = world().Service<platform::AdService>();
  if (!ads) {
    LogNoAdService("the ad inspector cannot open");
    return;
  }
  ads->OpenAdInspector([](std::optional<platform::AdError> error) {
    if (error) {
      Log::Info("Ad Inspector failed to open with error: " + error->ToString());
    } else {
      Log::Info("Ad Inspector opened successfully.");
    }
  });
}

// ---- rewarded video ----

void AdScript::LoadAdRewardVideo() {
  // Releases the old video before requesting another. From here until OnRewardedLoaded succeeds
  // rewardedAd is empty, which ReloadAfterFullScreen relies on.
  if (rewardedAd) DestroyAdRewardVideo();
  Log::Info("Loading rewarded ad.");
  platform::AdService* ads = world().Service<platform::AdService>();
  if (!ads) {
    LogNoAdService("no rewarded video can load");
    return;
  }
  engine::Ref<AdScript> self(this);
  ads->LoadRewardedAd(
      rewardedAd_ID, platform::AdRequest{},
      [self](std::shared_ptr<platform::RewardedAd> ad, std::optional<platform::AdError> error) {
        if (AdScript* me = self.get()) me->OnRewardedLoaded(std::move(ad), error);
      });
}

void AdScript::OnRewardedLoaded(std::shared_ptr<platform::RewardedAd> ad,
                                const std::optional<platform::AdError>& error) {
  // On an error or a null ad rewardedAd stays empty and no retry is scheduled; ShowRewardedVideo
  // reports "not ready" until some later load succeeds.
  if (error) {
    Log::Error("Rewarded ad failed to load an ad with error : " + error->ToString());
    return;
  }
  if (!ad) {
    Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
    return;
  }
  const auto response = ad->GetResponseInfo();
  Log::Info("Rewarded ad loaded with response : " + (response ? response->ToString() : std::string()));
  rewardedAd = std::move(ad);
  // Passes the member because `ad` was moved from on the line above and is now null.
  RewardedAdEvents(rewardedAd);
}

void AdScript::DestroyAdRewardVideo() {
  // Also registered as an operation, so it can be called with no video held.
  if (!rewardedAd) return;
  Log::Info("Destroying rewarded ad.");
  rewardedAd->Destroy();
  rewardedAd.reset();
}

void AdScript::RewardedAdEvents(const std::shared_ptr<platform::RewardedAd>& ad) {
  // The ad keeps these handlers and the component keeps the ad, so an owning pointer here would
  // form a cycle that never frees either.
  engine::Ref<AdScript> self(this);
  platform::RewardedAdEvents events;
  events.OnAdPaid = [](const platform::AdValue& value) {
    // The amount is logged in millionths of the currency unit: 2500 USD means 0.0025 dollars.
    Log::Info("Rewarded ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
  };
  events.OnAdImpressionRecorded = [] { Log::Info("Rewarded ad recorded an impression."); };
  events.OnAdClicked = [] { Log::Info("Rewarded ad was clicked."); };
  events.OnAdFullScreenContentOpened = [] { Log::Info("Rewarded ad full screen content opened."); };
  events.OnAdFullScreenContentClosed = [self] {
    Log::Info("Rewarded ad full screen content closed.");
    if (AdScript* me = self.get()) me->ReloadAfterFullScreen();
  };
  events.OnAdFullScreenContentFailed = [self](const platform::AdError& error) {
    Log::Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
    if (AdScript* me = self.get()) me->ReloadAfterFullScreen();
  };
  ad->SetEvents(std::move(events));
}

// Both full-screen endings arrive here. If the viewer leaves without a reward, the used video is
// still held, so it is destroyed and replaced. If the reward came first, OnRewardEarned has
// already emptied rewardedAd, and a second request is avoided.
void AdScript::ReloadAfterFullScreen() {
  // With none held a load is already under way (the reward started it).
  if (rewardedAd) LoadAdRewardVideo();
}

void AdScript::ShowRewardedVideo() {
  if (!rewardedAd || !rewardedAd->CanShowAd()) {
    Log::Info("Rewarded ad not ready");
    return;
  }
  engine::Ref<AdScript> self(this);
  // The service's reward amount is ignored; the button recorded in botonRewardTemporal determines
  // what is granted.
  rewardedAd->Show([self](const platform::Reward&) {
    if (AdScript* me = self.get()) me->OnRewardEarned();
  });
}

void AdScript::OnRewardEarned() {
  Log::Info("Give reward to player !!");
  RecompensaDeVideo();
  Log::Info("ha recompensado");
  // Last, because it destroys the video that has just paid out and requests its successor.
  LoadAdRewardVideo();
}

// botonRewardTemporal must be set before the video is shown. Only a MUCHAS button has its action
// run here; for a UNA_VEZ button this just closes the pop-up.
void AdScript::RecompensaDeVideo() {
  engine::GameObject* objeto = botonRewardTemporal.get();
  BotonReward* boton = objeto ? objeto->GetComponent<BotonReward>() : nullptr;
  if (!boton) {
    Log::Error(
        "ads: the reward has no button to go to (botonRewardTemporal is not set or has no BotonReward); "
        "nothing is unlocked");
  } else if (boton->tipoReward == BotonReward::REWARD::MUCHAS) {
    keyBotonTemporal = boton->keyRewardBoton;
    // Key and flag are updated before the event, so its listeners already see the button locked
    // again for the next use.
    boton->haRecompensado = false;
    boton->AccionBotonDesbloqueado.Invoke();
  }
  // Outside the branches above, so the pop-up closes even when no button was found.
  if (const std::optional<Shell> shell = Shell::Current()) {
    shell->PopupCierra(shell->popupReward());
  } else {
    Log::Error("ads: no shell (IniciandoApp) in the scene, so the reward pop-up cannot be hidden");
  }
}

void AdScript::Describe(engine::TypeInfo<AdScript>& t) {
  // The strings are registered names, separate from the C++ identifiers, so renaming a member need
  // not change them. The runtime handles rewardedAd and _consentController are left out.
  t.field("inicializadoContent", &AdScript::inicializadoContent)
      .field("empezado", &AdScript::empezado)
      .field("test", &AdScript::test)
      .field("appId", &AdScript::appId)
      .field("rewardedAd_ID", &AdScript::rewardedAd_ID)
      .field("rewardedAd_Test", &AdScript::rewardedAd_Test)
      .field("rewardedAd_Fallback", &AdScript::rewardedAd_Fallback)
      .field("botonRewardTemporal", &AdScript::botonRewardTemporal)
      .field("keyBotonTemporal", &AdScript::keyBotonTemporal)
      .field("noSePuedenPedirAnuncios", &AdScript::noSePuedenPedirAnuncios)
      .field("inicioFallido", &AdScript::inicioFallido)
      .operation("Singleton", &AdScript::Singleton)
      .operation("Empieza", &AdScript::Empieza)
      .operation("OpenPrivacyOptions", &AdScript::OpenPrivacyOptions)
      .operation("OpenAdInspector", &AdScript::OpenAdInspector)
      .operation("ShowRewardedVideo", &AdScript::ShowRewardedVideo)
      .operation("RecompensaDeVideo", &AdScript::RecompensaDeVideo)
      .operation("LoadAdRewardVideo", &AdScript::LoadAdRewardVideo)
      .operation("DestroyAdRewardVideo", &AdScript::DestroyAdRewardVideo)
      .singleton(&InstanceIn);
}

}  // namespace padshelf
