// The shell's creation, start and frame update, its screens and pop-ups, the start-up check and the
// menu operations. Music and sound live in IniciandoAppAudio.cpp; coins, jokers and the loading bar
// in IniciandoAppCoins.cpp.
#include "shell/IniciandoApp.h"

#include <optional>
#include <string>

#include "config/RemoteConfigMain.h"
#include "engine/Log.h"
#include "engine/Reflection.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "shell/ReviewPrompt.h"
#include "shell/StoredValues.h"

namespace padshelf {

namespace {

// Passed to the NeedsFirstInt and NeedsFirstText calls in FirstWrites; the other messages here
// spell out their own "shell: " prefix.
constexpr char kLog[] = "shell";
// Delays of the exit paths, in seconds.
constexpr float kExitDelayWithAd = 0.3f;
// UpdateGame waits this long between asking the device to open the update link and quitting.
constexpr float kExitDelayAfterUpdate = 1.0f;
// The type and operation that fill the more-games pop-up; the catalogue registers them.
constexpr char kCatalogueCommands[] = "AppManager";
// Both names are matched as text at run time, so the compiler does not notice when the registered
// spelling changes. BuildMoreGamesList then logs that there is no builder, and the pop-up still
// opens.
constexpr char kCatalogueBuildList[] = "InstanciaPlantilla";
// The ad service component and the flags the logo waits for; the ads subsystem registers them.
constexpr char kAdService[] = "AdScript";

// A snapshot taken anew by each ReadAdService call. All false means the service exists but has
// reported nothing yet, which keeps CheckAdServiceWait waiting until its time limit.
struct AdServiceFlags {
  bool empezado = false;
  bool noSePuedenPedirAnuncios = false;
  bool inicioFallido = false;
};

// The flags of the live ad service component, looked up by name: the shell does not depend on it.
std::optional<AdServiceFlags> ReadAdService(engine::World& world) {
  // An unregistered type, a type without an instance function and a world with no live component
  // all end as nullopt. The caller treats the three alike and stops waiting at once.
  const engine::TypeDesc* type = world.registry().Find(kAdService);
  engine::Component* ads = type && type->instance ? type->instance(world) : nullptr;
  if (!ads) return std::nullopt;
  // A flag that is not registered, or is not a bool, reads as false. The kind test has to come
  // before the cast, because access() yields an untyped pointer and a field of another type would
  // be read as a bool.
  auto flag = [&](const char* name) {
    const engine::FieldDesc* field = type->Field(name);
    return field && field->type.kind == engine::Kind::Bool && *static_cast<const bool*>(field->access(ads));
  };
  return AdServiceFlags{flag("empezado"), flag("noSePuedenPedirAnuncios"), flag("inicioFallido")};
}

using engine::Show;

// A null reference counts as not shown, so Resetea can test screens that the scene leaves unset.
bool Shown(const IniciandoApp::ObjectRef& object) { return object && object->activeInHierarchy(); }

// Depth-first search of `root` and its descendants, shown or not, for a component of `type`.
engine::Component* FindComponentBelow(const engine::GameObject& root, const engine::TypeDesc& type) {
  // The root is tested before its children and the first match wins, so a second component of the
  // same type deeper down is never reached.
  if (engine::Component* c = root.GetComponent(type)) return c;
  for (const engine::GameObject* child : root.children())
    if (engine::Component* c = FindComponentBelow(*child, type)) return c;
  return nullptr;
}

}  // namespace

void DescribeEnum(engine::EnumInfo<TIPO_CRONOMETRO>& e) {
  e.name("TIPO_CRONOMETRO")
      .value("ASCENDENTE", TIPO_CRONOMETRO::ASCENDENTE)
      .value("DESCENDENTE", TIPO_CRONOMETRO::DESCENDENTE);
}

// ---- services ----

platform::Preferences* IniciandoApp::Prefs() {
  // The store is looked up on each call rather than cached. The flag limits the error to one per
  // shell, which matters because Update reads stored values every frame.
  auto* prefs = world().Service<platform::Preferences>();
  if (!prefs && !warnedNoPrefs_) {
    warnedNoPrefs_ = true;
    engine::Log::Error("shell: no preferences store is provided; settings are not kept between runs");
  }
  return prefs;
}

// Can return null, so every caller tests the result. As in Prefs, the flag keeps the per-frame
// connection check from repeating the error.
platform::Device* IniciandoApp::DeviceService() {
  auto* device = world().Service<platform::Device>();
  if (!device && !warnedNoDevice_) {
    warnedNoDevice_ = true;
    engine::Log::Error(
        "shell: no device service is provided; the network counts as unreachable and links do not open");
  }
  return device;
}

// The fallback serves two cases: it is handed to the store along with the key, and it is the
// result itself when there is no store.
int IniciandoApp::StoredInt(const std::string& key, int fallback) {
  auto* prefs = Prefs();
  return prefs ? prefs->GetInt(key, fallback) : fallback;
}

// Without a store the value is dropped and the caller is not told; the only trace is the single
// error from Prefs.
void IniciandoApp::StoreInt(const std::string& key, int value) {
  if (auto* prefs = Prefs()) prefs->SetInt(key, value);
}

std::string IniciandoApp::StoredText(const std::string& key) {
  auto* prefs = Prefs();
  return prefs ? prefs->GetString(key) : std::string();
}

void IniciandoApp::StoreText(const std::string& key, const std::string& value) {
  if (auto* prefs = Prefs()) prefs->SetString(key, value);
}

// ---- lifecycle ----

void IniciandoApp::Awake() {
  // A later shell removes its object; the rest of its creation code still runs.
  ClaimInstance();
  // The value is both the delay before the menu and the starting count of the loading timer, so it
  // is corrected here, before Start copies it. A scene value of 0 or -3 becomes 1; 5 stays 5.
  if (tiempoCargando < 1) {
    engine::Log::Error("shell: tiempoCargando is " + std::to_string(tiempoCargando) +
                       "; the loading screen needs 1 second or more, so 1 is used; fix the scene value");
    tiempoCargando = 1;
  }
  FindAudioSources();
  // Without a device service the field keeps its scene value, and CompruebaVersion and
  // CompruebaInicio then work with that.
  if (auto* device = DeviceService()) versionJuegoActual = device->Version();
  FirstWrites();
  // The null argument hides every listed screen and shows none; the logo appears only when Start
  // runs.
  ActivaPantalla(nullptr);
  DesactivarPopPups();
}

// Gives each stored setting a first value where NeedsFirstInt or NeedsFirstText asks for one, and
// then loads the stored state into the fields. It runs in Awake so that Start already finds a
// language and a policy answer in the store.
void IniciandoApp::FirstWrites() {
  platform::Preferences* prefs = Prefs();
  // Without a store the whole set-up is skipped, including the joker counts and
  // SetUpMusicAndEffects, so the fields keep their scene values.
  if (!prefs) return;
  if (NeedsFirstInt(*prefs, keyPolitica, 0, kLog)) prefs->SetInt(keyPolitica, 0);
  const std::string systemLanguage = DeviceService() ? DeviceService()->SystemLanguage() : "Unknown";
  if (NeedsFirstText(*prefs, keyIdioma, systemLanguage, kLog)) prefs->SetString(keyIdioma, systemLanguage);
  if (NeedsFirstInt(*prefs, keyVidas, numeroVidas, kLog)) prefs->SetInt(keyVidas, numeroVidas);
  LoadJokerCount(keyComodinVer, comodinVerNumero);
  if (NeedsFirstInt(*prefs, keyMonedas, numeroMonedas, kLog)) prefs->SetInt(keyMonedas, numeroMonedas);
  // The read-back makes the store win over the scene. With 100 coins in the scene and 250 stored,
  // no first write is needed and the field ends at 250; on a first run 100 is written and read
  // back.
  numeroMonedas = prefs->GetInt(keyMonedas, numeroMonedas);
  if (NeedsFirstInt(*prefs, keyContadorPremio, 1, kLog)) prefs->SetInt(keyContadorPremio, 1);
  countPremio = prefs->GetInt(keyContadorPremio, 1);
  SetUpMusicAndEffects();
  LoadJokerCount(keyComodinTiempo, comodinTiempoNumero);
  LoadJokerCount(keyComodinQuitarUno, comodinQuitarUnoNumero);
}

void IniciandoApp::Start() {
  // The zero point for the limit in CheckAdServiceWait. It has to be set before the first Update,
  // which already measures against it.
  startTime_ = world().time();
  Show(textInfoSinMonedas, false);
  LenguajeDispositivo();
  // FirstWrites has stored the system language by now if none was there, so this picks up either
  // that or an earlier choice.
  idioma = StoredText(keyIdioma);
  CompruebaConexion();
  CompruebaPolitica();
  // The logo stays up until CompruebaInicio replaces it, and that runs only once
  // CheckAdServiceWait has scheduled it.
  ActivaPantalla(pantallaLogo);
  MusicaIntroSuena();
  // The same duration is kept as whole seconds, as a float and as the label text, and the three
  // must start out equal. A tiempoCargando of 5 gives 5, 5.0 and "5".
  timerInt = tiempoCargando;
  timerFloat = static_cast<float>(tiempoCargando);
  SetTimerText(std::to_string(tiempoCargando));
}

void IniciandoApp::Update() {
  CheckAdServiceWait();
  CompruebaConexion();
  ApplyMusicVolumeRule();
  // The store is the authority on the language. Code that writes only the key is picked up here on
  // the next frame, without having to call the shell.
  if (const std::string stored = StoredText(keyIdioma); stored != idioma) idioma = stored;
  // Works in one direction only: a stored 1 turns acceptance on, but a stored 0 does not take it
  // away here. CompruebaPolitica handles both directions.
  if (StoredInt(keyPolitica) == 1 && !aceptadaPolitica) aceptadaPolitica = true;
  RunLoadingBar();
}

// ---- the wait for the ad service ----

void IniciandoApp::CheckAdServiceWait() {
  // This flag is the latch of the wait. ScheduleStartupCheck sets it, so later frames return here
  // and the start-up check is not scheduled a second time. It says that the wait is over, not that
  // consent was given.
  if (aceptadoConsent) return;
  const std::optional<AdServiceFlags> ads = ReadAdService(world());
  // Tested before the failure flags, so a service that has started wins even if one of the others
  // is also set.
  if (ads && ads->empezado) {
    ScheduleStartupCheck();
    return;
  }
  // The ad service may never report `empezado`; the logo must not stay up for ever.
  std::string why;
  // The cases run from certain to merely late: the first three end the wait as soon as they are
  // seen, and only a service that is present and silent uses up the time limit. With no ad
  // component at all, the first Update already goes on.
  if (!ads) {
    why = "there is no ad service component (AdScript) in the scene";
  } else if (ads->noSePuedenPedirAnuncios) {
    why = "consent gathering ended without permission to request ads";
  } else if (ads->inicioFallido) {
    why = "the ad service's first start-up failed";
  } else if (world().time() - startTime_ >= tiempoMaximoEsperaAnuncios) {
    // The limit is inclusive and counts from Start. With startTime_ at 2 and a limit of 10, this
    // is reached on the first frame whose time is 12 or more.
    why = "the ad service has not started after " + std::to_string(tiempoMaximoEsperaAnuncios) + " s";
  } else {
    // Nothing is decided yet; the next Update asks again.
    return;
  }
  engine::Log::Info("shell: going on without the ad service: " + why + "; the start-up check runs in " +
                    std::to_string(tiempoLogo) + " s");
  ScheduleStartupCheck();
}

// tiempoLogo counts from the moment the wait ends, not from the start of the app. With a limit of
// 10 and a logo time of 2, a silent service keeps the logo up for about 12 seconds.
void IniciandoApp::ScheduleStartupCheck() {
  Invoke(&IniciandoApp::CompruebaInicio, tiempoLogo);
  aceptadoConsent = true;
}

// ---- screens and pop-ups ----

void IniciandoApp::ActivaPantalla(ObjectRef pantalla) {
  // Showing one screen relies on pantallasJuego being complete. A screen missing from that list
  // can still be shown, but no later call hides it again, so a new screen has to be added to the
  // list in the scene.
  for (const ObjectRef& screen : pantallasJuego) Show(screen, false);
  if (!pantalla) {
    DesactivaTodasLasPantallas();
    return;
  }
  pantalla->SetActive(true);
  // Remembers the last screen shown. The null path returns earlier and DesactivaTodasLasPantallas
  // leaves it alone, so it can name a screen that is now hidden.
  pantallaActivada = pantalla;
}

void IniciandoApp::DesactivaTodasLasPantallas() {
  for (const ObjectRef& screen : pantallasJuego) Show(screen, false);
}

// Covers the seven pop-ups that DescribePopupFields marks as required. The others, such as
// popupShop and popupIdiomas, keep the state they have. The loop goes over pointers so that the
// references are not copied.
void IniciandoApp::DesactivarPopPups() {
  for (const ObjectRef* popup : {&popupSettingsMenu, &popupCortesiaSalir, &popupMoreGames, &popupAppGames,
                                 &popupListaVideos, &popupReset, &popupReward})
    Show(*popup, false);
}

// Pop-ups lie outside the screen logic: opening one hides neither the current screen nor another
// pop-up, and pantallaActivada does not change. A null argument is logged and ignored, since it
// comes from a button set up in the scene.
void IniciandoApp::PopupAbre(ObjectRef pantallaPopup) {
  if (!pantallaPopup) {
    engine::Log::Info(
        "shell: PopupAbre was called without a pop-up; check the button's argument in the scene");
    return;
  }
  pantallaPopup->SetActive(true);
}

void IniciandoApp::PopupCierra(ObjectRef pantallaPopup) {
  if (!pantallaPopup) {
    engine::Log::Info(
        "shell: PopupCierra was called without a pop-up; check the button's argument in the scene");
    return;
  }
  pantallaPopup->SetActive(false);
}

// ---- state checks ----

void IniciandoApp::CompruebaConexion() {
  // Runs every frame, so it acts only when the state changes; an unchanged connection costs no log
  // line. A missing device service counts as unreachable, and any answer other than NotReachable
  // counts as connected.
  platform::Device* device = DeviceService();
  const bool reachable = device && device->NetworkReachability() != platform::Reachability::NotReachable;
  if (reachable && !conectadoAInternet) {
    conectadoAInternet = true;
    engine::Log::Info("CONECTADO A INTERNET OK");
  } else if (!reachable && conectadoAInternet) {
    conectadoAInternet = false;
    engine::Log::Info("NO ESTAS CONECTADO A INTERNET");
  }
}

void IniciandoApp::CompruebaPolitica() {
  // Only 0 and 1 are answers. Any other stored number leaves aceptadaPolitica as it was, and
  // puedeMostrarAnuncios then follows that old value.
  const int stored = StoredInt(keyPolitica);
  if (stored == 0)
    aceptadaPolitica = false;
  else if (stored == 1)
    aceptadaPolitica = true;
  puedeMostrarAnuncios = aceptadaPolitica;
}

// Works from the field without reading the store, unlike CompruebaPolitica. AceptaPolitica does
// not touch puedeMostrarAnuncios, so the flag follows an acceptance only once one of these two
// checks runs.
void IniciandoApp::CompruebaMostrarAnuncios() { puedeMostrarAnuncios = aceptadaPolitica; }

// Leaves in versionRemote the version that CompruebaInicio compares with the app's own. When
// offline, without a remote component, or with an absent or empty remote version, it falls back to
// the app's own version, so the two are equal and no update screen appears.
void IniciandoApp::CompruebaVersion() {
  if (conectadoAInternet) {
    const RemoteConfigMain* remote = RemoteConfigMain::instance();
    if (!remote) {
      engine::Log::Error(
          "shell: online but there is no remote configuration component (RemoteConfigMain); "
          "the version check sees no newer version");
    }
    versionRemote = remote && remote->version ? *remote->version : std::string();
    // Only a non-empty remote version survives; an empty one falls through to the fallback below.
    if (!versionRemote.empty()) return;
  }
  versionRemote = versionJuegoActual;
}

// ---- the start-up check and what follows ----

void IniciandoApp::CompruebaInicio() {
  // Read again because the stored counter may have changed between Awake and this delayed call.
  countPremio = StoredInt(keyContadorPremio);
  // The test is the precondition of CopyRemoteValues, which dereferences the instance unchecked.
  // Without a remote component the scene values stay in force.
  if (RemoteConfigMain::instance()) CopyRemoteValues();
  CambiaDatosShareGame();
  CompruebaVersion();
  // The policy comes before the update: with both pending, the policy screen is shown, and
  // AceptaPolitica then goes straight to loading. The versions are compared for inequality, not
  // order, so an app at "1.4" gets the update screen for a remote "1.5" and equally for "1.3".
  if (!aceptadaPolitica) {
    ActivaPantalla(pantallaPolitica);
  } else if (versionJuegoActual != versionRemote) {
    ActivaPantalla(PantallaUpdate);
  } else {
    ShowLoadingThenMenu();
  }
  // Must follow CopyRemoteValues, so that the label shows the remote price when there is one.
  if (textoPrecioMonedasPerder) textoPrecioMonedasPerder->SetText(std::to_string(valorCorazones));
  // Means that the check has run, not that the menu is open; the policy or update screen may still
  // be waiting for the player.
  inicioTerminado = true;
}

// Requires a live RemoteConfigMain. The values are copied once, so a later change in the remote
// component does not reach these fields by itself; AbreShop refreshes three of them when the shop
// opens.
void IniciandoApp::CopyRemoteValues() {
  const RemoteConfigMain& remote = *RemoteConfigMain::instance();
  valorMonedasRewardShop = remote.monedasRewardShop;
  rewardComodinTiempo = remote.recompensaComodinTiempo;
  rewardComodinQuitarUno = remote.recompensaComodinQuitarUno;
  rewardComodinVer = remote.recompensaComodinVer;
  valorComodinQuitarUno = remote.precioComodinQuitar;
  valorComodinTiempo = remote.precioCompodinTiempo;
  valorComodinVer = remote.precioCompodinVer;
  valorCorazones = remote.precioCorazones;
  frecuenciaPremioNivel = remote.frecuenciaNivelesPremio;
  tiempoExtraComodin = remote.tiempoExtraComodin;
  monedasRecompensaNivel = remote.monedasRecompensaNivel;
  minimoValorar = remote.minimoValorar;
  // One remote number is both switch and value. 60 turns timed levels on with tiempoNivel 60; 0 or
  // less turns them off and leaves the old tiempoNivel in place.
  if (remote.activarTiempoGenerico >= 1) {
    activarNivelTiempo = true;
    tiempoNivel = remote.activarTiempoGenerico;
  } else {
    activarNivelTiempo = false;
  }
  // Three-way: 0 hides the shop buttons, 1 shows them, and any other number leaves them as the
  // scene set them.
  if (remote.activarBotonShop == 0 || remote.activarBotonShop == 1)
    for (const ObjectRef& button : botoneShop) Show(button, remote.activarBotonShop == 1);
}

// The shared way into the menu for the start-up check, an accepted policy, a skipped update and a
// reset. The delay is a minimum: ApareceMenuPrincipal may keep the loading screen up for longer.
void IniciandoApp::ShowLoadingThenMenu() {
  ActivaPantalla(pantallaCargando);
  Invoke(&IniciandoApp::ApareceMenuPrincipal, static_cast<float>(tiempoCargando));
}

void IniciandoApp::AceptaPolitica() {
  // Stored as 1, the value that CompruebaPolitica and Update recognise, so the next run skips the
  // policy screen.
  StoreInt(keyPolitica, 1);
  aceptadaPolitica = true;
  ShowLoadingThenMenu();
}

void IniciandoApp::ApareceMenuPrincipal() {
  // A first start has no earlier remote values: the loading screen stays until this run's arrive,
  // so the menu opens on the catalogue.
  if (const RemoteConfigMain* remote = RemoteConfigMain::instance();
      remote && remote->AwaitingFirstValues()) {
    // Nothing has been shown or played yet, so the routine can simply call this method again from
    // the top once the wait is over.
    StartCoroutine(MenuOnceValuesArrive());
    return;
  }
  if (!sinMusica) MusicaMenuSuena();
  ActivaPantalla(pantallaMenu);
  // Asked only after the menu screen is active, and again each time the menu is reached through
  // this method.
  if (ReviewPrompt* prompt = review.get()) {
    prompt->CompruebaValorar();
  } else if (!warnedNoReview_) {
    warnedNoReview_ = true;
    engine::Log::Info("shell: `review` is not set; the review prompt is not considered");
  }
}

engine::Routine IniciandoApp::MenuOnceValuesArrive() {
  // The instance is looked up on every poll instead of being held across the wait, so a component
  // that disappears meanwhile ends the wait rather than leaving a dangling pointer.
  co_await engine::Until([] {
    const RemoteConfigMain* remote = RemoteConfigMain::instance();
    return !remote || !remote->AwaitingFirstValues();
  });
  co_await engine::NextFrame{};  // the lists are parsed in this frame's updates
  ApareceMenuPrincipal();
}

void IniciandoApp::TerminosDelServicio() {
  if (auto* device = DeviceService()) device->OpenURL(urlPolitic);
}

void IniciandoApp::UpdateGame() {
  // The link comes from the registered shell when there is one, because a scene button may be
  // bound to another shell object. The delayed exit below is still scheduled on this object.
  const IniciandoApp& shell = instance() ? *instance() : *this;
  if (auto* device = DeviceService()) device->OpenURL(shell.urlUpdate);
  Invoke(&IniciandoApp::ExitGame, kExitDelayAfterUpdate);
}

// Declining the update carries on with the installed version; nothing is stored, so the next
// start-up check compares the versions again.
void IniciandoApp::SalirDeUpdate() { ShowLoadingThenMenu(); }

// ---- menu operations ----

void IniciandoApp::AbreMoreGames() {
  const IniciandoApp& shell = instance() ? *instance() : *this;
  // The connection state is the registered shell's, while the setting that demands a connection is
  // read from this object. Offline with the setting off, the list opens as usual.
  if (!shell.conectadoAInternet && moreGamesSoloConConexion) {
    PopupAbre(popupSinConexionGame);
    return;
  }
  // Built on every opening and before the pop-up is shown, which is why the search below has to
  // find components in hidden objects too.
  BuildMoreGamesList();
  PopupAbre(popupMoreGames);
  SuenaSonidoBoton();
}

void IniciandoApp::BuildMoreGamesList() {
  // The catalogue's commands component is looked up by name: the shell does not depend on it.
  const engine::TypeDesc* type = world().registry().Find(kCatalogueCommands);
  engine::Component* commands = type && popupMoreGames ? FindComponentBelow(*popupMoreGames, *type) : nullptr;
  const engine::OperationDesc* build = commands ? type->Operation(kCatalogueBuildList) : nullptr;
  // The operation is called with an empty argument, so one registered with a parameter is refused
  // here instead of being called wrongly.
  if (!build || build->arg != engine::ArgKind::None) {
    engine::Log::Info("catalogue: no list builder on popupMoreGames");
    return;
  }
  // The lambda captures locals by reference, so it is valid only while this function is running.
  world().Guard(commands, kCatalogueBuildList, [&] { build->call(*commands, engine::Argument{}); });
}

void IniciandoApp::AbreShop() {
  const IniciandoApp& shell = instance() ? *instance() : *this;
  if (!shell.conectadoAInternet && shopSoloConConexion) {
    PopupAbre(popupSinConexionShop);
    return;
  }
  // Refreshed on opening because newer remote values may have arrived since the start-up check.
  // Without a remote component the shop keeps the values it had.
  if (const RemoteConfigMain* remote = RemoteConfigMain::instance()) {
    rewardComodinTiempo = remote->recompensaComodinTiempo;
    rewardComodinQuitarUno = remote->recompensaComodinQuitarUno;
    valorMonedasRewardShop = remote->monedasRewardShop;
  }
  SuenaSonidoBoton();
  PopupAbre(popupShop);
}

// A null `pantalla` is not rejected: ActivaPantalla then hides every listed screen and shows none.
void IniciandoApp::AbreJuegoBase(ObjectRef pantalla) {
  SuenaSonidoBoton();
  MusicaPartidaSuena();
  ActivaPantalla(pantalla);
}

void IniciandoApp::AbrePanelEfectosSonidos(ObjectRef panelSonido) {
  // Differs from AbreJuegoBase only in stopping the current music first, before the click and the
  // game music.
  PararMusica();
  SuenaSonidoBoton();
  MusicaPartidaSuena();
  ActivaPantalla(panelSonido);
}

void IniciandoApp::SalirDePartida() {
  SuenaSonidoBoton();
  MusicaMenuSuena();
  // The menu belongs to the registered shell, so its screen list and its pantallaActivada are the
  // ones updated, even when the button calls another shell object.
  IniciandoApp& shell = instance() ? *instance() : *this;
  shell.ActivaPantalla(shell.pantallaMenu);
}

void IniciandoApp::Resetea() {
  // A reset is allowed only from the final screen or the menu. Anywhere else the method returns
  // before the write below, so a stray call during play changes nothing.
  if (Shown(pantallaWinFinal)) {
    // Restarts straight from the final screen.
  } else if (Shown(pantallaMenu)) {
    Show(popupSettingsMenu, false);
    Show(popupReset, false);
    ActivaPantalla(pantallaMenu);
  } else {
    return;
  }
  // Only the stored prize counter goes back to 1; coins, jokers, lives, language and the policy
  // answer are kept.
  StoreInt(keyContadorPremio, 1);
  ShowLoadingThenMenu();
}

// Resets nothing by itself: it opens the pop-up, and Resetea does the write and hides the pop-up
// again when it runs from the menu.
void IniciandoApp::ResetApp() { PopupAbre(popupReset); }

void IniciandoApp::SalirDelJuego() {
  if (!activarAnuncioAlSalir) {
    ExitGame();
  } else {
    // This only postpones the exit; no ad is requested from here.
    Invoke(&IniciandoApp::ExitGame, kExitDelayWithAd);
  }
}

void IniciandoApp::ExitGame() {
  engine::Log::Info("ha salido del juego");
  // Without a device service the message is logged but the app keeps running.
  if (auto* device = DeviceService()) device->Quit();
}

// ---- language and share data ----

void IniciandoApp::LenguajeDispositivo() {
  // Records what the device reports, apart from `idioma`, which holds the stored choice. The two
  // differ once the player picks another language.
  if (auto* device = DeviceService()) idiomaDispositivo = device->SystemLanguage();
}

void IniciandoApp::CambiandoIdioma(std::string idiomaNuevo) {
  // The store is written first for two reasons: the move below leaves idiomaNuevo unspecified, and
  // Update compares `idioma` with the stored text, so both have to hold the new value.
  StoreText(keyIdioma, idiomaNuevo);
  idioma = std::move(idiomaNuevo);
}

void IniciandoApp::CambiaDatosShareGame() {
  // The remote update link also serves as the share link. Both fields are set before the button is
  // checked, so UpdateGame gets the new link even when sharing is not set up.
  if (const RemoteConfigMain* remote = RemoteConfigMain::instance(); remote && remote->urlUpdate) {
    urlUpdate = *remote->urlUpdate;
    urlGameShare = *remote->urlUpdate;
  }
  ShareDataReceiver* share = buttonShare.get();
  if (!share) {
    engine::Log::Error(
        "share: the shell's buttonShare is not set, so sharing keeps its own link and texts; "
        "set it to the ShareScript in the scene");
    return;
  }
  // The text slots start empty and the loop fills them. ShareTexts returns pointers to the
  // members, so their current contents are read at this moment, and later edits need another call.
  ShareData data{urlGameShare, imageToShare, textoIdiomaShare, {}};
  const auto texts = ShareTexts();
  for (int slot = 0; slot < kShareLanguages; ++slot) data.textos[slot] = *texts[slot];
  share->ReceiveShareData(data);
}

std::array<std::string*, kShareLanguages> IniciandoApp::ShareTexts() {
  // The position in this list is the slot number the receiver gets, so reordering would put texts
  // under the wrong language. The 20 entries must match kShareLanguages: too many do not compile,
  // while too few leave null pointers that CambiaDatosShareGame would dereference.
  return {&textEspShare, &textEngShare, &textChnShare, &textDeuShare, &textFraShare,
          &textGreShare, &textInaShare, &textItaShare, &textJpnShare, &textKorShare,
          &textPolShare, &texPraShare,  &texPrtShare,  &texRouShare,  &texRusShare,
          &texSweShare,  &texThaShare,  &texTurShare,  &texTwnShare,  &texUkrShare};
}

// ---- reflection ----

namespace {

using Info = engine::TypeInfo<IniciandoApp>;

void DescribeStartUpFields(Info& t) {
  // The strings are the names by which the fields are registered, so renaming a member leaves them
  // valid while changing a string breaks whatever refers to the old one. minimoValorar sits here,
  // although CopyRemoteValues fills it, because the grouping follows the class order.
  t.field("aceptadoConsent", &IniciandoApp::aceptadoConsent)
      .field("tiempoLogo", &IniciandoApp::tiempoLogo)
      .field("versionJuegoActual", &IniciandoApp::versionJuegoActual)
      .field("versionRemote", &IniciandoApp::versionRemote)
      .field("keyPolitica", &IniciandoApp::keyPolitica)
      .field("aceptadaPolitica", &IniciandoApp::aceptadaPolitica)
      .field("conectadoAInternet", &IniciandoApp::conectadoAInternet)
      .field("inicioTerminado", &IniciandoApp::inicioTerminado)
      .field("urlUpdate", &IniciandoApp::urlUpdate)
      .field("urlPolitic", &IniciandoApp::urlPolitic)
      .field("activarAnuncioAlSalir", &IniciandoApp::activarAnuncioAlSalir)
      .field("moreGamesSoloConConexion", &IniciandoApp::moreGamesSoloConConexion)
      .field("shopSoloConConexion", &IniciandoApp::shopSoloConConexion)
      .field("botoneShop", &IniciandoApp::botoneShop)
      .field("review", &IniciandoApp::review)
      .field("minimoValorar", &IniciandoApp::minimoValorar);
}

void DescribeScreenFields(Info& t) {
  // required() applies to the field registered just before it, as the end of this chain shows; a
  // field inserted between the two would take over the mark. PantallaUpdate keeps its capital P,
  // like the member.
  t.field("pantallaActivada", &IniciandoApp::pantallaActivada)
      .field("pantallaLogo", &IniciandoApp::pantallaLogo)
      .field("pantallaPolitica", &IniciandoApp::pantallaPolitica)
      .field("PantallaUpdate", &IniciandoApp::PantallaUpdate)
      .field("pantallaMenu", &IniciandoApp::pantallaMenu)
      .required()
      .field("pantallaCargando", &IniciandoApp::pantallaCargando)
      .required()
      .field("pantallaSettingsMenu", &IniciandoApp::pantallaSettingsMenu)
      .field("pantallasJuego", &IniciandoApp::pantallasJuego)
      .required()
      .field("pantallaJuego", &IniciandoApp::pantallaJuego)
      .field("pantallaPasoNivel", &IniciandoApp::pantallaPasoNivel)
      .field("pantallaPasoNivelVivo", &IniciandoApp::pantallaPasoNivelVivo)
      .field("pantallaPerder", &IniciandoApp::pantallaPerder)
      .field("pantallaNiveles", &IniciandoApp::pantallaNiveles)
      .field("pantallaFalloVivo", &IniciandoApp::pantallaFalloVivo)
      .field("pantallaWinFinal", &IniciandoApp::pantallaWinFinal)
      .required();
}

void DescribePopupFields(Info& t) {
  // Seven of these are marked required, the same seven that DesactivarPopPups hides when the shell
  // wakes.
  t.field("popupSettingsMenu", &IniciandoApp::popupSettingsMenu)
      .required()
      .field("popupCortesiaSalir", &IniciandoApp::popupCortesiaSalir)
      .required()
      .field("popupAntePartida", &IniciandoApp::popupAntePartida)
      .field("popupMoreGames", &IniciandoApp::popupMoreGames)
      .required()
      .field("popupAppGames", &IniciandoApp::popupAppGames)
      .required()
      .field("popupListaVideos", &IniciandoApp::popupListaVideos)
      .required()
      .field("popupIdiomas", &IniciandoApp::popupIdiomas)
      .field("popupShop", &IniciandoApp::popupShop)
      .field("popupRecompensaMonedas", &IniciandoApp::popupRecompensaMonedas)
      .field("popupSinConexionShop", &IniciandoApp::popupSinConexionShop)
      .field("popupSinConexionGame", &IniciandoApp::popupSinConexionGame)
      .field("popupReward", &IniciandoApp::popupReward)
      .required()
      .field("popupReset", &IniciandoApp::popupReset)
      .required()
      .field("popupCanjear", &IniciandoApp::popupCanjear);
}

// What the start-up check copies from the remote configuration.
void DescribeRemoteCopyFields(Info& t) {
  // CopyRemoteValues fills these, so the scene values matter only when there is no remote
  // component. The exception is tiempoNivel, which also keeps its value when the remote number is
  // below 1.
  t.field("valorMonedasRewardShop", &IniciandoApp::valorMonedasRewardShop)
      .field("rewardComodinTiempo", &IniciandoApp::rewardComodinTiempo)
      .field("rewardComodinQuitarUno", &IniciandoApp::rewardComodinQuitarUno)
      .field("rewardComodinVer", &IniciandoApp::rewardComodinVer)
      .field("valorComodinQuitarUno", &IniciandoApp::valorComodinQuitarUno)
      .field("valorComodinTiempo", &IniciandoApp::valorComodinTiempo)
      .field("valorComodinVer", &IniciandoApp::valorComodinVer)
      .field("valorCorazones", &IniciandoApp::valorCorazones)
      .field("frecuenciaPremioNivel", &IniciandoApp::frecuenciaPremioNivel)
      .field("tiempoExtraComodin", &IniciandoApp::tiempoExtraComodin)
      .field("monedasRecompensaNivel", &IniciandoApp::monedasRecompensaNivel)
      .field("activarNivelTiempo", &IniciandoApp::activarNivelTiempo)
      .field("tiempoNivel", &IniciandoApp::tiempoNivel);
}

void DescribePrizeAndLanguageFields(Info& t) {
  t.field("keyContadorPremio", &IniciandoApp::keyContadorPremio)
      .field("countPremio", &IniciandoApp::countPremio)
      .field("monedasRecompensaNivelTemp", &IniciandoApp::monedasRecompensaNivelTemp)
      .field("keyIdioma", &IniciandoApp::keyIdioma)
      .field("idiomaDispositivo", &IniciandoApp::idiomaDispositivo)
      .field("idioma", &IniciandoApp::idioma);
}

void DescribeAudioFields(Info& t) {
  t.field("sinMusica", &IniciandoApp::sinMusica)
      .field("keyMusic", &IniciandoApp::keyMusic)
      .field("keySound", &IniciandoApp::keySound)
      .field("botonesMusica", &IniciandoApp::botonesMusica)
      .field("soundSource", &IniciandoApp::soundSource)
      .field("sonidoBotonesUi", &IniciandoApp::sonidoBotonesUi)
      .field("objetoSonidoOn", &IniciandoApp::objetoSonidoOn)
      .required()
      .field("objetoSonidoOff", &IniciandoApp::objetoSonidoOff)
      .required()
      .field("musicSource", &IniciandoApp::musicSource)
      .field("musicaEnJuego", &IniciandoApp::musicaEnJuego)
      .field("volumenMaximoJuego", &IniciandoApp::volumenMaximoJuego)
      .field("musicaEnMenu", &IniciandoApp::musicaEnMenu)
      .field("volumenMaximoMenu", &IniciandoApp::volumenMaximoMenu)
      .field("musicaIntro", &IniciandoApp::musicaIntro)
      .field("volumenMaximoIntro", &IniciandoApp::volumenMaximoIntro)
      .field("musicaWinFinal", &IniciandoApp::musicaWinFinal)
      .field("volumenMaximoWin", &IniciandoApp::volumenMaximoWin)
      .field("sonidoRecompensa", &IniciandoApp::sonidoRecompensa)
      .field("objetoMusicaOn", &IniciandoApp::objetoMusicaOn)
      .field("objetoMusicaOff", &IniciandoApp::objetoMusicaOff)
      .field("objetoMusicaOnGame", &IniciandoApp::objetoMusicaOnGame)
      .field("objetoMusicaOffGame", &IniciandoApp::objetoMusicaOffGame)
      .field("objetoMusicaOnList", &IniciandoApp::objetoMusicaOnList)
      .field("objetoMusicaOffList", &IniciandoApp::objetoMusicaOffList)
      .field("objetoMusicaOnListVideo", &IniciandoApp::objetoMusicaOnListVideo)
      .field("objetoMusicaOffListVideo", &IniciandoApp::objetoMusicaOffListVideo);
}

void DescribeCoinFields(Info& t) {
  // Each store key stands next to the count it belongs to. The scene counts are starting amounts:
  // FirstWrites offers the coins and lives as first values and hands the joker counts to
  // LoadJokerCount.
  t.field("keyMonedas", &IniciandoApp::keyMonedas)
      .field("numeroMonedas", &IniciandoApp::numeroMonedas)
      .field("keyComodinTiempo", &IniciandoApp::keyComodinTiempo)
      .field("objetoComodinTiempo", &IniciandoApp::objetoComodinTiempo)
      .field("comodinTiempoNumero", &IniciandoApp::comodinTiempoNumero)
      .field("keyComodinQuitarUno", &IniciandoApp::keyComodinQuitarUno)
      .field("objetoComodinQuitarUno", &IniciandoApp::objetoComodinQuitarUno)
      .field("comodinQuitarUnoNumero", &IniciandoApp::comodinQuitarUnoNumero)
      .field("keyComodinVer", &IniciandoApp::keyComodinVer)
      .field("objetoComodinVer", &IniciandoApp::objetoComodinVer)
      .field("comodinVerNumero", &IniciandoApp::comodinVerNumero)
      .field("textInfoSinMonedas", &IniciandoApp::textInfoSinMonedas)
      .field("textInfoConMonedas", &IniciandoApp::textInfoConMonedas)
      .field("sonidoBotonFallo", &IniciandoApp::sonidoBotonFallo)
      .required()
      .field("keyVidas", &IniciandoApp::keyVidas)
      .field("numeroVidas", &IniciandoApp::numeroVidas)
      .field("textoPrecioMonedasPerder", &IniciandoApp::textoPrecioMonedasPerder)
      .field("modoCronometro", &IniciandoApp::modoCronometro)
      .field("fill", &IniciandoApp::fill)
      .field("tiempoCargando", &IniciandoApp::tiempoCargando)
      .required()
      .field("tiempoTerminado", &IniciandoApp::tiempoTerminado)
      .field("tiempoEmpieza", &IniciandoApp::tiempoEmpieza)
      .field("timerText", &IniciandoApp::timerText)
      .field("timerInt", &IniciandoApp::timerInt)
      .field("timerFloat", &IniciandoApp::timerFloat);
}

void DescribeRewardAndShareFields(Info& t) {
  // The language texts come in the same order as in ShareTexts. A new language needs a member, an
  // entry here, an entry there and a larger kShareLanguages. Some names begin with "tex" rather
  // than "text", and the strings repeat that spelling.
  t.field("objetoIconoPopRecompensa", &IniciandoApp::objetoIconoPopRecompensa)
      .field("text_MonedasConseguidas", &IniciandoApp::text_MonedasConseguidas)
      .field("iconoCompraReward", &IniciandoApp::iconoCompraReward)
      .field("urlGameShare", &IniciandoApp::urlGameShare)
      .field("buttonShare", &IniciandoApp::buttonShare)
      .field("imageToShare", &IniciandoApp::imageToShare)
      .field("textoIdiomaShare", &IniciandoApp::textoIdiomaShare)
      .field("textEspShare", &IniciandoApp::textEspShare)
      .field("textEngShare", &IniciandoApp::textEngShare)
      .field("textChnShare", &IniciandoApp::textChnShare)
      .field("textDeuShare", &IniciandoApp::textDeuShare)
      .field("textFraShare", &IniciandoApp::textFraShare)
      .field("textGreShare", &IniciandoApp::textGreShare)
      .field("textInaShare", &IniciandoApp::textInaShare)
      .field("textItaShare", &IniciandoApp::textItaShare)
      .field("textJpnShare", &IniciandoApp::textJpnShare)
      .field("textKorShare", &IniciandoApp::textKorShare)
      .field("textPolShare", &IniciandoApp::textPolShare)
      .field("texPraShare", &IniciandoApp::texPraShare)
      .field("texPrtShare", &IniciandoApp::texPrtShare)
      .field("texRouShare", &IniciandoApp::texRouShare)
      .field("texRusShare", &IniciandoApp::texRusShare)
      .field("texSweShare", &IniciandoApp::texSweShare)
      .field("texThaShare", &IniciandoApp::texThaShare)
      .field("texTurShare", &IniciandoApp::texTurShare)
      .field("texTwnShare", &IniciandoApp::texTwnShare)
      .field("texUkrShare", &IniciandoApp::texUkrShare);
}

// The fields no operation reads, and the limit of the wait for the ad service.
void DescribeUnreadAndWaitFields(Info& t) {
  t.field("comprobandoAceptadaPolitica", &IniciandoApp::comprobandoAceptadaPolitica)
      .field("comprobandoJuego", &IniciandoApp::comprobandoJuego)
      .field("esJuego", &IniciandoApp::esJuego)
      .field("puedeMostrarAnuncios", &IniciandoApp::puedeMostrarAnuncios)
      .field("numeroMonedasTemporal", &IniciandoApp::numeroMonedasTemporal)
      .field("tiempoMaximoEsperaAnuncios", &IniciandoApp::tiempoMaximoEsperaAnuncios);
}

// Every operation, in the order the class declares them.
void DescribeOperations(Info& t) {
  // Helpers such as ShowLoadingThenMenu, CopyRemoteValues and ScheduleStartupCheck are left out,
  // so they cannot be called by name. The three CanjeaComodín names are registered with an
  // accented í while their C++ methods have a plain i; a lookup by name has to use the accented
  // form, and the file's encoding has to preserve it.
  t.operation("ActivaPantalla", &IniciandoApp::ActivaPantalla)
      .operation("DesactivaTodasLasPantallas", &IniciandoApp::DesactivaTodasLasPantallas)
      .operation("DesactivarPopPups", &IniciandoApp::DesactivarPopPups)
      .operation("PopupAbre", &IniciandoApp::PopupAbre)
      .operation("PopupCierra", &IniciandoApp::PopupCierra)
      .operation("CompruebaConexion", &IniciandoApp::CompruebaConexion)
      .operation("CompruebaPolitica", &IniciandoApp::CompruebaPolitica)
      .operation("CompruebaVersion", &IniciandoApp::CompruebaVersion)
      .operation("CompruebaInicio", &IniciandoApp::CompruebaInicio)
      .operation("CompruebaMostrarAnuncios", &IniciandoApp::CompruebaMostrarAnuncios)
      .operation("AceptaPolitica", &IniciandoApp::AceptaPolitica)
      .operation("ApareceMenuPrincipal", &IniciandoApp::ApareceMenuPrincipal)
      .operation("TerminosDelServicio", &IniciandoApp::TerminosDelServicio)
      .operation("UpdateGame", &IniciandoApp::UpdateGame)
      .operation("SalirDeUpdate", &IniciandoApp::SalirDeUpdate)
      .operation("AbreMoreGames", &IniciandoApp::AbreMoreGames)
      .operation("AbreShop", &IniciandoApp::AbreShop)
      .operation("AbreJuegoBase", &IniciandoApp::AbreJuegoBase)
      .operation("AbrePanelEfectosSonidos", &IniciandoApp::AbrePanelEfectosSonidos)
      .operation("SalirDePartida", &IniciandoApp::SalirDePartida)
      .operation("Resetea", &IniciandoApp::Resetea)
      .operation("ResetApp", &IniciandoApp::ResetApp)
      .operation("SalirDelJuego", &IniciandoApp::SalirDelJuego)
      .operation("ExitGame", &IniciandoApp::ExitGame)
      .operation("LenguajeDispositivo", &IniciandoApp::LenguajeDispositivo)
      .operation("CambiandoIdioma", &IniciandoApp::CambiandoIdioma)
      .operation("CambiaDatosShareGame", &IniciandoApp::CambiaDatosShareGame)
      .operation("SuenaSonidoBoton", &IniciandoApp::SuenaSonidoBoton)
      .operation("MusicaIntroSuena", &IniciandoApp::MusicaIntroSuena)
      .operation("MusicaMenuSuena", &IniciandoApp::MusicaMenuSuena)
      .operation("MusicaPartidaSuena", &IniciandoApp::MusicaPartidaSuena)
      .operation("PararMusica", &IniciandoApp::PararMusica)
      .operation("MusicaConmutador", &IniciandoApp::MusicaConmutador)
      .operation("SonidoConmutador", &IniciandoApp::SonidoConmutador)
      .operation("ObjetosMusicaOnOcultar", &IniciandoApp::ObjetosMusicaOnOcultar)
      .operation("ObjetosMusicaOffOcular", &IniciandoApp::ObjetosMusicaOffOcular)
      .operation("CanjeaComodínTiempo", &IniciandoApp::CanjeaComodinTiempo)
      .operation("CanjeaComodínQuitarUno", &IniciandoApp::CanjeaComodinQuitarUno)
      .operation("CanjeaComodínVer", &IniciandoApp::CanjeaComodinVer)
      .operation("TextoInformaMonedas", &IniciandoApp::TextoInformaMonedas)
      .operation("ReseteaCronometro", &IniciandoApp::ReseteaCronometro);
}

}  // namespace

void IniciandoApp::Describe(engine::TypeInfo<IniciandoApp>& t) {
  t.singleton(&InstanceIn);
  // The fields in the order the class declares them: the scene loader, template copies and the
  // state dump follow the registration order.
  DescribeStartUpFields(t);
  // Each group is one stretch of the class, so swapping two of these calls changes the
  // registration order just as moving a single field would. A new field belongs in the group that
  // matches its place in the class.
  DescribeScreenFields(t);
  DescribePopupFields(t);
  DescribeRemoteCopyFields(t);
  DescribePrizeAndLanguageFields(t);
  DescribeAudioFields(t);
  DescribeCoinFields(t);
  DescribeRewardAndShareFields(t);
  DescribeUnreadAndWaitFields(t);
  DescribeOperations(t);
}

}  // namespace padshelf
