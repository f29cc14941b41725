// A small world for the shell's tests: every screen and pop-up, the two tagged audio sources, the
// loading bar, the ad service component and the review prompt, built in code over the platform
// doubles. The preferences store outlives the world, so a test can start the app again.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdScript.h"
#include "ads/AdsTypes.h"
#include "config/ConfigTypes.h"
#include "config/RemoteConfigMain.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/testing/FakeAds.h"
#include "platform/testing/FakeDevice.h"
#include "platform/testing/FakeRemoteConfig.h"
#include "platform/testing/FakeReview.h"
#include "platform/testing/MemoryPreferences.h"
#include "sharing/AppReview.h"
#include "sharing/SharingTypes.h"
#include "shell/IniciandoApp.h"
#include "shell/ShellTypes.h"

namespace padshelf_test {

using padshelf::IniciandoApp;
using Clip = std::shared_ptr<engine::AudioClip>;

// Builds a scene in code around one IniciandoApp: its screens, pop-ups, sound toggles, clips and
// loading bar are created as objects and assigned to its fields, then the world is stepped by hand
// in fixed ticks. Build comes first, because the world and the pointers into it are null until
// then. The platform doubles belong to the fixture, not to the world, so a second Build starts the
// app again on the preferences and service state the first one left. ShellOptions picks the
// optional parts, and ShownScreen reads the result back from the screen list given to the shell.
inline Clip MakeClip(std::string name, float length) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::move(name);
  clip->length = length;
  return clip;
}

struct ShellOptions {
  bool withAdScript = true;
  bool withRemote = true;   // a RemoteConfigMain whose service never answers: the test sets its fields
  bool withSources = true;  // the "SoundSource" and "MusicSource" objects
  bool sinMusica = false;
  int tiempoCargando = 3;
  padshelf::TIPO_CRONOMETRO modo = padshelf::TIPO_CRONOMETRO::ASCENDENTE;
};

// Members are destroyed in reverse order of declaration, so the world, which was given pointers to
// the doubles and the registry, goes before them. Keep it declared after both.
class ShellWorld {
 public:
  static constexpr float kStep = 0.1f;

  // Outlive every world the test starts.
  platform::doubles::MemoryPreferences prefs;
  platform::doubles::FakeDevice device;
  platform::doubles::FakeAds ads;
  platform::doubles::FakeRemoteConfig remoteService;
  platform::doubles::FakeReview reviewService;

  engine::TypeRegistry registry;
  std::unique_ptr<engine::World> world;

  // Non-owning pointers into the current world. Build destroys the objects they point at, so a
  // copy held by a test must be taken again after a second Build.
  IniciandoApp* shell = nullptr;
  padshelf::AdScript* adScript = nullptr;
  padshelf::RemoteConfigMain* remote = nullptr;
  padshelf::AppReview* review = nullptr;
  engine::AudioSource* soundSource = nullptr;
  engine::AudioSource* musicSource = nullptr;
  engine::Slider* bar = nullptr;
  engine::Text* timer = nullptr;
  engine::GameObject* contentScreen = nullptr;  // a content screen the menu opens
  Clip intro = MakeClip("intro", 20), menu = MakeClip("menu", 30), inGame = MakeClip("juego", 30);
  Clip click = MakeClip("click", 0.1f), failure = MakeClip("fallo", 0.5f);

  ShellWorld() {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::RegisterEngineTypes(registry);
    padshelf::RegisterConfigTypes(registry);
    padshelf::RegisterAdsTypes(registry);
    padshelf::RegisterShellTypes(registry);
    padshelf::RegisterSharingTypes(registry);
    device.version = "1.6";
    device.language = "Spanish";
  }

  // Builds the scene as one load: every creation before any start. `configure` sets shell fields
  // before creation, as a scene file would.
  void Build(const ShellOptions& options = {}, const std::function<void(IniciandoApp&)>& configure = {}) {
    // The old world has to go first: make_unique alone would construct the new one while the old
    // one was still alive on the same doubles.
    world.reset();
    world = std::make_unique<engine::World>(registry);
    world->Provide<platform::Preferences>(&prefs);
    world->Provide<platform::Device>(&device);
    // One double serves both interfaces, so consent and start-up share their state and
    // AdServiceStarts can drive the two together.
    world->Provide<platform::ConsentService>(&ads);
    world->Provide<platform::AdService>(&ads);
    world->Provide<platform::RemoteConfig>(&remoteService);
    world->Provide<platform::ReviewService>(&reviewService);
    // Components added from here on start only at EndSceneBuild, so their fields can still be
    // assigned after AddComponent.
    world->BeginSceneBuild();

    if (options.withSources) {
      soundSource = AddSource("SoundSource");
      musicSource = AddSource("MusicSource");
    }
    engine::GameObject* canvas = world->CreateObject("Canvas");
    auto screen = [&](const char* name) { return world->CreateObject(name, canvas); };

    engine::GameObject* app = world->CreateObject("App");
    shell = app->AddComponent<IniciandoApp>();
    review = app->AddComponent<padshelf::AppReview>();
    shell->review = review;
    shell->pantallaLogo = screen("pantallaLogo");
    shell->pantallaPolitica = screen("pantallaPolitica");
    shell->PantallaUpdate = screen("PantallaUpdate");
    shell->pantallaMenu = screen("pantallaMenu");
    shell->pantallaCargando = screen("pantallaCargando");
    shell->pantallaWinFinal = screen("pantallaWinFinal");
    contentScreen = screen("pantallaJuego");
    shell->pantallaJuego = contentScreen;
    // The list gets the seven screens but none of the pop-ups, so an open pop-up does not count in
    // ShownScreen. A new screen must be added here too, or ShownScreen overlooks it.
    for (auto* s :
         {&shell->pantallaLogo, &shell->pantallaPolitica, &shell->PantallaUpdate, &shell->pantallaMenu,
          &shell->pantallaCargando, &shell->pantallaWinFinal, &shell->pantallaJuego})
      shell->pantallasJuego.push_back(*s);
    // Each entry pairs a pointer to a member with a name, so one pass creates the object and
    // stores it in the matching field of the shell.
    for (auto [field, name] : Popups()) shell->*field = screen(name);
    shell->objetoSonidoOn = screen("sonidoOn");
    shell->objetoSonidoOff = screen("sonidoOff");
    shell->objetoMusicaOn = screen("musicaOn");
    shell->objetoMusicaOff = screen("musicaOff");
    shell->textInfoConMonedas = screen("infoConMonedas");
    shell->textInfoSinMonedas = screen("infoSinMonedas");

    // The bar and the number are children of the loading screen, so they are shown only while that
    // screen is.
    engine::GameObject* fill = world->CreateObject("barra", shell->pantallaCargando.get());
    bar = fill->AddComponent<engine::Slider>();
    shell->fill = fill;
    timer = world->CreateObject("numero", shell->pantallaCargando.get())->AddComponent<engine::Text>();
    shell->timerText = timer;

    shell->musicaIntro = intro;
    shell->musicaEnMenu = menu;
    shell->musicaEnJuego = inGame;
    shell->sonidoBotonesUi = click;
    shell->sonidoBotonFallo = failure;
    shell->sinMusica = options.sinMusica;
    shell->tiempoCargando = options.tiempoCargando;
    shell->modoCronometro = options.modo;
    shell->urlUpdate = "https://play.example.test/store/apps/details?id=test.padshelf";
    shell->urlPolitic = "https://example.test/privacy";
    // Runs after the assignments above, so it can override any of them, those taken from the
    // options included. The default is an empty function, which would throw if called.
    if (configure) configure(*shell);

    if (options.withAdScript) adScript = world->CreateObject("Ads")->AddComponent<padshelf::AdScript>();
    // Values activated by an earlier run: nothing waits for this run's, which never arrive.
    remoteService.SetActiveValue("test", "earlier run");
    if (options.withRemote)
      remote = world->CreateObject("RemoteConfig")->AddComponent<padshelf::RemoteConfigMain>();
    world->EndSceneBuild();
  }

  // The pop-up fields with their object names.
  static std::vector<std::pair<engine::Ref<engine::GameObject> IniciandoApp::*, const char*>> Popups() {
    // Build creates and wires a pop-up for each entry, so a new one needs only a line here.
    return {{&IniciandoApp::popupSettingsMenu, "popupSettingsMenu"},
            {&IniciandoApp::popupCortesiaSalir, "popupCortesiaSalir"},
            {&IniciandoApp::popupAntePartida, "popupAntePartida"},
            {&IniciandoApp::popupMoreGames, "popupMoreGames"},
            {&IniciandoApp::popupAppGames, "popupAppGames"},
            {&IniciandoApp::popupListaVideos, "popupListaVideos"},
            {&IniciandoApp::popupIdiomas, "popupIdiomas"},
            {&IniciandoApp::popupShop, "popupShop"},
            {&IniciandoApp::popupRecompensaMonedas, "popupRecompensaMonedas"},
            {&IniciandoApp::popupSinConexionShop, "popupSinConexionShop"},
            {&IniciandoApp::popupSinConexionGame, "popupSinConexionGame"},
            {&IniciandoApp::popupReward, "popupReward"},
            {&IniciandoApp::popupReset, "popupReset"},
            {&IniciandoApp::popupCanjear, "popupCanjear"}};
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Tick(kStep);
  }
  // Rounds to the nearest whole tick, as a bare cast would drop a frame when the quotient lands
  // just under a whole number. Run(0.98f) gives 9.8 + 0.5 = 10.3, so 10 ticks.
  void Run(float seconds) { Tick(static_cast<int>(seconds / kStep + 0.5f)); }
  // Runs frames until `done` holds, at most `limit` seconds of app time; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, float limit = 30) {
    // The condition is tested before each tick, so one that already holds costs no frame. The call
    // after the loop catches one that came true on the last tick; `done` therefore runs again
    // after it succeeded and should have no side effects.
    for (int i = 0; i < static_cast<int>(limit / kStep) && !done(); ++i) world->Tick(kStep);
    return done();
  }

  // The ad service reports consent and a completed start-up.
  void AdServiceStarts() {
    ads.FinishConsentGathering();
    // Repeats until no start-up is pending, since more than one may have been asked for. One
    // requested in a later tick needs another call.
    while (ads.CompleteInitialize(platform::InitializationStatus{})) {
    }
  }
  bool Shown(const engine::Ref<engine::GameObject>& object) const {
    return object && object->activeInHierarchy();
  }
  // The one managed screen shown now, or null.
  engine::GameObject* ShownScreen() const {
    // Two screens shown at once give null just as none does, so a test that expects one screen
    // also notices an overlap.
    engine::GameObject* found = nullptr;
    int count = 0;
    for (const auto& s : shell->pantallasJuego)
      if (Shown(s)) {
        found = s.get();
        ++count;
      }
    return count == 1 ? found : nullptr;
  }

 private:
  // The tag doubles as the object's name. Both sources are made inside the scene build, so
  // playOnAwake is off before they start and a clip plays only when something asks for it.
  engine::AudioSource* AddSource(const char* tag) {
    engine::GameObject* o = world->CreateObject(tag);
    o->SetTag(tag);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    return source;
  }
};

}  // namespace padshelf_test
