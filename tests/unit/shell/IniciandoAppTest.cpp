// The shell's start-up sequence and screen flow: logo, the wait for the ad service, the start-up
// check's choice of screen, the loading screen and the menu, plus the menu's operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/Assets.h"
#include "engine/SceneLoader.h"
#include "support/CaseNames.h"
#include "support/ShellFixture.h"

namespace {

using namespace padshelf_test;
using engine::Log;
using platform::doubles::PreferenceWrite;

bool LogHas(const std::string& text) { return Log::Contains(text); }

// Counts lines equal to the whole text, so a longer line that merely contains it adds nothing.
int LogCount(const std::string& text) {
  int n = 0;
  for (const auto& line : Log::Lines())
    if (line.text == text) ++n;
  return n;
}

// Build is left to each test, because stored preferences and the device's network state often have
// to be in place before the shell is created.
class IniciandoAppTest : public ::testing::Test {
 protected:
  ShellWorld w;
  IniciandoApp& shell() { return *w.shell; }
  // Starts a later launch: the policy was accepted in an earlier run.
  void AcceptedBefore() { w.prefs.SetInt("POLITICA", 1); }
  // Runs until the start-up check has run; the ad service starts on the first frame.
  void StartUp() {
    w.Tick();
    w.AdServiceStarts();
    // A fatal assertion in a helper returns from the helper only, so a test that calls StartUp
    // goes on after this failure and its own expectations then report as well.
    ASSERT_TRUE(w.RunUntil([&] { return shell().inicioTerminado; }, 10));
  }
};

// ---- creation ----

TEST_F(IniciandoAppTest, FirstRunWritesEveryKeyInOrderAndHidesScreensAndThePopupsItOwns) {
  w.Build();
  // Keeps the order of the keys and folds a run of writes to one key into one entry. MONEDAS
  // written twice in a row appears once, while a key written again after another key appears a
  // second time and breaks the expected list.
  std::vector<std::string> firstWrites;
  for (const auto& write : w.prefs.writes())
    if (write.kind == PreferenceWrite::Kind::SetInt || write.kind == PreferenceWrite::Kind::SetString)
      if (firstWrites.empty() || firstWrites.back() != write.key) firstWrites.push_back(write.key);
  // The review prompt writes its own two keys after the shell's.
  EXPECT_THAT(firstWrites, ::testing::ElementsAre("POLITICA", "IDIOMA", "VIDAS", "COMVER", "MONEDAS",
                                                  "PremioCount", "MUSIC", "SOUND", "COMTIEMPO", "COMQUITAUNO",
                                                  "YaValorado", "TimesLaunched"));
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(w.prefs.GetInt("POLITICA", -1), 0);
  EXPECT_EQ(w.prefs.GetString("IDIOMA"), "Spanish");
  EXPECT_EQ(w.prefs.GetInt("MONEDAS"), 300);
  EXPECT_EQ(w.prefs.GetInt("PremioCount"), 1);
  EXPECT_EQ(w.prefs.GetInt("MUSIC"), 1);
  EXPECT_EQ(w.prefs.GetInt("SOUND"), 1);
  for (const char* key : {"VIDAS", "COMVER", "COMTIEMPO", "COMQUITAUNO"})
    EXPECT_EQ(w.prefs.GetInt(key), 3) << key;
  EXPECT_EQ(shell().versionJuegoActual, "1.6");

  for (const auto& screen : shell().pantallasJuego) EXPECT_FALSE(w.Shown(screen)) << screen->name();
  for (auto [field, name] : ShellWorld::Popups()) {
    // These seven pop-ups are the ones the shell has to hide itself. Every other one in Popups()
    // must still be shown after Build, so a pop-up added to the shell's hiding code needs its name
    // here.
    const bool hiddenByShell =
        std::string(name) == "popupSettingsMenu" || std::string(name) == "popupCortesiaSalir" ||
        std::string(name) == "popupMoreGames" || std::string(name) == "popupAppGames" ||
        std::string(name) == "popupListaVideos" || std::string(name) == "popupReset" ||
        std::string(name) == "popupReward";
    EXPECT_EQ(w.Shown(shell().*field), !hiddenByShell) << name;
  }
}

TEST_F(IniciandoAppTest, StoredValuesOfTheWrongTypeFallBackToTheirDefaultsAndAreRepaired) {
  // Both directions are covered: a text where a whole number belongs, for MONEDAS and COMVER, and
  // a number where a text belongs, for IDIOMA.
  w.prefs.SetString("MONEDAS", "lots");
  w.prefs.SetInt("IDIOMA", 7);
  w.prefs.SetString("COMVER", "two");
  w.Build();
  EXPECT_EQ(shell().numeroMonedas, 300);
  // The stored value is checked as well as the field, since the default must be written back for
  // the next launch to read the right type.
  EXPECT_EQ(w.prefs.GetInt("MONEDAS"), 300);
  EXPECT_EQ(w.prefs.GetString("IDIOMA"), "Spanish");
  EXPECT_EQ(w.prefs.GetInt("COMVER"), 3);
  EXPECT_TRUE(LogHas("shell: stored \"MONEDAS\" holds a text, not a whole number"));
  EXPECT_TRUE(LogHas("shell: stored \"IDIOMA\" holds a whole number, not a text"));
}

TEST_F(IniciandoAppTest, ASecondShellRemovesItselfAndChangesNoStoredValue) {
  w.Build();
  w.Tick();
  // Drops the writes of the first shell, so any write left in the list at the end was made after
  // the second one was added.
  w.prefs.ClearWrites();
  engine::GameObject* second = w.world->CreateObject("SecondApp");
  auto* duplicate = second->AddComponent<IniciandoApp>();
  duplicate->tiempoCargando = 3;
  // The duplicate gets one frame before it is looked up, and by then its whole object must be
  // gone, not just the component.
  w.Tick();
  EXPECT_EQ(IniciandoApp::instance(), w.shell);
  EXPECT_EQ(w.world->FindPath("/SecondApp"), nullptr);
  for (const auto& write : w.prefs.writes()) ADD_FAILURE() << "unexpected write of " << write.key;
}

TEST_F(IniciandoAppTest, MissingTaggedAudioObjectsAreAClearErrorAndTheAppStillStarts) {
  w.Build({.withSources = false});
  EXPECT_TRUE(LogHas("shell: no shown object tagged \"SoundSource\" with an AudioSource"));
  EXPECT_TRUE(LogHas("shell: no shown object tagged \"MusicSource\" with an AudioSource"));
  StartUp();
  // These calls run without either audio object. The test asks that they return and that accepting
  // the policy still leads to the menu.
  shell().SuenaSonidoBoton();
  shell().MusicaConmutador();
  shell().AceptaPolitica();
  // Just past the three seconds that the loading screen stays up with the fixture's settings.
  w.Run(3.1f);
  EXPECT_EQ(w.ShownScreen(), shell().pantallaMenu.get());
}

TEST_F(IniciandoAppTest, ASceneThatLeavesAScreenTheShellNeedsUnsetDoesNotLoad) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  const auto dir = std::filesystem::temp_directory_path() / ("padshelf-shell-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "broken.json";
  // The scene sets the other fields but leaves out pantallaMenu, which the error has to name. The
  // stream is a temporary, so the file is flushed and closed at the end of this statement, before
  // LoadScene opens it.
  std::ofstream(file) << R"({"objects": [{"name": "App", "components": [{"type": "IniciandoApp", "fields": {
      "tiempoCargando": 3, "pantallasJuego": [], "pantallaCargando": "/App", "pantallaWinFinal": "/App",
      "popupSettingsMenu": "/App", "popupCortesiaSalir": "/App", "popupMoreGames": "/App", "popupAppGames": "/App",
      "popupListaVideos": "/App", "popupReward": "/App", "popupReset": "/App", "objetoSonidoOn": "/App",
      "objetoSonidoOff": "/App", "sonidoBotonFallo": null}}]}]})";
  // A world of its own is used and w is never built, so a non-null instance at the end could only
  // come from the failed load.
  engine::World world(w.registry);
  engine::Assets assets(engine::Assets::Settings::UnderRoot(dir));
  const auto loaded = engine::LoadScene(world, assets, file);
  // Comes before the assertions, since a failed ASSERT returns from the test and would leave the
  // directory behind.
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(loaded);
  EXPECT_THAT(loaded.error().message, ::testing::HasSubstr("pantallaMenu"));
  EXPECT_EQ(IniciandoApp::instance(), nullptr);
}

// ---- the start-up sequence ----

TEST_F(IniciandoAppTest, FirstLaunchShowsTheLogoThenThePolicyAndAcceptingLeadsToTheMenu) {
  w.Build();
  w.Tick();
  EXPECT_EQ(w.ShownScreen(), shell().pantallaLogo.get());
  // The intro clip plays once, without looping; the menu clip at the end of the sequence does
  // loop.
  EXPECT_EQ(w.musicSource->clip, w.intro);
  EXPECT_FALSE(w.musicSource->loop);

  w.Run(2);  // the ad service has not started: the logo stays
  EXPECT_FALSE(shell().aceptadoConsent);
  w.AdServiceStarts();
  ASSERT_TRUE(w.RunUntil([&] { return shell().aceptadoConsent; }, 1));
  // The next two runs bracket the wait: 2.9 seconds after consent the check must not have run, and
  // at 3.1 it must have.
  w.Run(2.9f);
  EXPECT_FALSE(shell().inicioTerminado) << "the check waits tiempoLogo seconds";
  w.Run(0.2f);
  EXPECT_TRUE(shell().inicioTerminado);
  EXPECT_EQ(w.ShownScreen(), shell().pantallaPolitica.get());
  // The ad service did start here, so the line that reports a start without it must be absent.
  EXPECT_FALSE(LogHas("going on without the ad service"));

  shell().AceptaPolitica();
  EXPECT_EQ(w.prefs.GetInt("POLITICA"), 1);
  EXPECT_EQ(w.ShownScreen(), shell().pantallaCargando.get());
  // The same bracket for the loading screen: still shown at 2.9 seconds, replaced by the menu at
  // 3.1.
  w.Run(2.9f);
  EXPECT_EQ(w.ShownScreen(), shell().pantallaCargando.get());
  w.Run(0.2f);
  EXPECT_EQ(w.ShownScreen(), shell().pantallaMenu.get());
  EXPECT_EQ(w.musicSource->clip, w.menu);
  EXPECT_TRUE(w.musicSource->loop);
}

// One row of start-up conditions and the screen they must lead to. The screen is given as a
// pointer to member because the rows are built before a shell exists; the test applies it to its
// own shell.
struct ScreenRow {
  const char* name;
  int storedPolitica;
  bool online;
  // An empty optional means that no version has arrived, which is a different case from a version
  // that arrived as an empty text.
  std::optional<std::string> remoteVersion;
  engine::Ref<engine::GameObject> IniciandoApp::*expected;
};
// GoogleTest finds this overload by argument type and prints the row by its name in place of its
// raw bytes.
void PrintTo(const ScreenRow& c, std::ostream* os) { *os << c.name; }

class StartupCheckScreen : public IniciandoAppTest, public ::testing::WithParamInterface<ScreenRow> {};

TEST_P(StartupCheckScreen, ChoosesTheScreenFromPolicyNetworkAndVersion) {
  const ScreenRow& row = GetParam();
  // Policy and network are set before Build so that the shell is created with them, while the
  // remote version is set on the component once Build has run.
  w.prefs.SetInt("POLITICA", row.storedPolitica);
  w.device.SetNetworkReachable(row.online);
  w.Build();
  w.remote->version = row.remoteVersion;
  StartUp();
  // The outer parentheses are needed: without them `.get()` would bind to `expected` before the
  // member pointer is applied.
  EXPECT_EQ(w.ShownScreen(), (shell().*row.expected).get());
  // Without an accepted policy the policy screen wins whatever the version, as NotAccepted shows
  // with 1.5, so the version fields are compared for accepted rows alone.
  if (row.storedPolitica == 1) {
    // versionRemote may differ from the installed version only when the update screen is due.
    // OlderRemoteVersion gives 1.5 against 1.6; OfflineWithOlderRemote must end with equal fields
    // although the remote component holds 1.5.
    const bool versionSignalled = shell().versionRemote != shell().versionJuegoActual;
    EXPECT_EQ(versionSignalled, row.expected == &IniciandoApp::PantallaUpdate);
  }
}

// Any difference counts as another version: in the last row a trailing space after 1.6 is enough
// to bring up the update screen. An empty or absent version, or no network, goes on to loading.
INSTANTIATE_TEST_SUITE_P(
    Rows, StartupCheckScreen,
    ::testing::Values(ScreenRow{"NotAccepted", 0, true, "1.5", &IniciandoApp::pantallaPolitica},
                      ScreenRow{"OlderRemoteVersion", 1, true, "1.5", &IniciandoApp::PantallaUpdate},
                      ScreenRow{"SameVersion", 1, true, "1.6", &IniciandoApp::pantallaCargando},
                      ScreenRow{"EmptyRemoteVersion", 1, true, "", &IniciandoApp::pantallaCargando},
                      ScreenRow{"NoRemoteVersionYet", 1, true, std::nullopt, &IniciandoApp::pantallaCargando},
                      ScreenRow{"OfflineWithOlderRemote", 1, false, "1.5", &IniciandoApp::pantallaCargando},
                      ScreenRow{"VersionsCompareExactly", 1, true, "1.6 ", &IniciandoApp::PantallaUpdate}),
    padshelf_test::CaseNamer());

TEST_F(IniciandoAppTest, LoadingScreenGivesWayToTheMenuAfterTiempoCargando) {
  AcceptedBefore();
  // Two seconds differ from the three used elsewhere, so the menu at 2.1 seconds shows that the
  // setting is followed.
  w.Build({.tiempoCargando = 2});
  // Equal to the installed version, which keeps the update screen out of the way.
  w.remote->version = "1.6";
  StartUp();
  EXPECT_EQ(w.ShownScreen(), shell().pantallaCargando.get());
  w.Run(2.1f);
  EXPECT_EQ(w.ShownScreen(), shell().pantallaMenu.get());
}

TEST_F(IniciandoAppTest, UpdateScreenSkipGoesThroughLoadingToTheMenu) {
  AcceptedBefore();
  w.Build();
  w.remote->version = "1.5";
  StartUp();
  shell().SalirDeUpdate();
  // Skipping does not jump to the menu; the loading screen is shown for its full time first.
  EXPECT_EQ(w.ShownScreen(), shell().pantallaCargando.get());
  w.Run(3.1f);
  EXPECT_EQ(w.ShownScreen(), shell().pantallaMenu.get());
}

TEST_F(IniciandoAppTest, StartupCheckRunsOnceThoughEmpezadoStaysTrue) {
  w.Build();
  StartUp();
  ASSERT_TRUE(w.adScript->empezado);
  // Leaves the policy screen by hand, so that its return would give a second check away.
  shell().ActivaPantalla(shell().pantallaMenu);
  w.Run(10);  // a second check would bring the policy screen back
  EXPECT_EQ(w.ShownScreen(), shell().pantallaMenu.get());
  // The flag that let the check run is still set, so the shell has to remember by other means that
  // the check is done.
  EXPECT_TRUE(w.adScript->empezado);
}

// ---- the ways past an ad service that never reports `empezado` ----

enum class SilentAds { AdsNotAllowed, StartUpFails, NeverAnswers, NoAdComponent };
// The names are indexed by the enumerator's value, so both lists must keep the same order, and a
// new enumerator needs its name at the same place.
std::string CaseName(SilentAds way) {
  constexpr const char* kNames[] = {"AdsNotAllowed", "StartUpFails", "NeverAnswers", "NoAdComponent"};
  return kNames[static_cast<int>(way)];
}
void PrintTo(SilentAds way, std::ostream* os) { *os << CaseName(way); }

class PastSilentAdService : public IniciandoAppTest, public ::testing::WithParamInterface<SilentAds> {};

TEST_P(PastSilentAdService, StartupCheckIsScheduledOnceWithALogLine) {
  const SilentAds way = GetParam();
  w.Build({.withAdScript = way != SilentAds::NoAdComponent});
  w.Tick();
  // The other two ways need nothing here: NeverAnswers stays silent until the time limit, and
  // NoAdComponent was built without the component.
  if (way == SilentAds::AdsNotAllowed) {
    // Set before consent gathering ends, so the refusal is already in place when the shell learns
    // of the end.
    w.ads.canRequestAds = false;
    w.ads.FinishConsentGathering();
  } else if (way == SilentAds::StartUpFails) {
    w.ads.FinishConsentGathering();
    // Start-up completes with no result, which is how this case stands for a failed start.
    w.ads.CompleteInitialize(std::nullopt);
  }
  if (way == SilentAds::NeverAnswers) {
    // Stops short of the limit, so the shell must still be waiting; the longer run below then
    // takes it past the limit.
    w.Run(9.8f);
    EXPECT_FALSE(shell().aceptadoConsent) << "the wait lasts tiempoMaximoEsperaAnuncios";
  }
  ASSERT_TRUE(w.RunUntil([&] { return shell().aceptadoConsent; }, 11));
  EXPECT_EQ(w.ShownScreen(), shell().pantallaLogo.get());
  // Once the wait for ads is over, the logo still stays for its three seconds before the check, as
  // on the normal path; 3.2 leaves a small margin.
  ASSERT_TRUE(w.RunUntil([&] { return shell().inicioTerminado; }, 3.2f));
  EXPECT_EQ(w.ShownScreen(), shell().pantallaPolitica.get());

  int lines = 0;
  // Adds one for each line that begins with this text. The rest of the line differs by cause, so
  // only the beginning is compared.
  for (const auto& line : Log::Lines())
    lines += line.text.find("shell: going on without the ad service") == 0;
  EXPECT_EQ(lines, 1);
  // The four causes share the opening words of the line and are told apart by this part of it.
  const char* why = way == SilentAds::AdsNotAllowed  ? "without permission to request ads"
                    : way == SilentAds::StartUpFails ? "first start-up failed"
                    : way == SilentAds::NeverAnswers ? "has not started after"
                                                     : "no ad service component";
  EXPECT_TRUE(LogHas(why)) << why;

  shell().ActivaPantalla(shell().pantallaMenu);
  // Longer than the wait for the ad service, so a time limit still running would end here and
  // could bring the policy screen back.
  w.Run(12);
  EXPECT_EQ(w.ShownScreen(), shell().pantallaMenu.get()) << "the check ran a second time";
}

INSTANTIATE_TEST_SUITE_P(Ways, PastSilentAdService,
                         ::testing::Values(SilentAds::AdsNotAllowed, SilentAds::StartUpFails,
                                           SilentAds::NeverAnswers, SilentAds::NoAdComponent),
                         padshelf_test::CaseNamer());

TEST_F(IniciandoAppTest, TheAdServiceWaitLimitIsASetting) {
  // The callback changes the shell's setting as part of Build, before the first frame runs.
  w.Build({}, [](IniciandoApp& s) { s.tiempoMaximoEsperaAnuncios = 4; });
  w.Tick();
  // Runs of 3.8 and then 0.3 seconds lie on either side of the limit of 4.
  w.Run(3.8f);
  EXPECT_FALSE(shell().aceptadoConsent);
  w.Run(0.3f);
  EXPECT_TRUE(shell().aceptadoConsent);
}

// ---- the start-up check's copies ----

TEST_F(IniciandoAppTest, StartupCheckCopiesTheRemoteValues) {
  w.Build();
  engine::GameObject* shopButton = w.world->CreateObject("botonShop");
  // The null entry stands for an unset slot in the scene's list, which the loop over the buttons
  // has to pass over.
  shell().botoneShop = {shopButton, nullptr};
  // The largest 32-bit int must arrive unchanged.
  w.remote->monedasRewardShop = 2147483647;
  w.remote->precioCompodinTiempo = 50;
  w.remote->precioComodinQuitar = 80;
  w.remote->precioCompodinVer = 40;
  w.remote->precioCorazones = 150;
  w.remote->minimoValorar = 7;
  // The button starts out shown, so a 0 that had no effect would be noticed.
  w.remote->activarBotonShop = 0;
  w.remote->urlUpdate = "https://play.example.test/store/apps/details?id=remote.padshelf";
  auto* price = w.world->CreateObject("precio")->AddComponent<engine::Text>();
  shell().textoPrecioMonedasPerder = price;
  StartUp();
  EXPECT_EQ(shell().valorMonedasRewardShop, 2147483647);
  EXPECT_EQ(shell().valorComodinTiempo, 50);
  EXPECT_EQ(shell().valorComodinQuitarUno, 80);
  EXPECT_EQ(shell().valorComodinVer, 40);
  EXPECT_EQ(shell().minimoValorar, 7);
  // precioCorazones has no field checked here; it shows as the text of textoPrecioMonedasPerder,
  // so 150 becomes "150".
  EXPECT_EQ(price->text, "150");
  EXPECT_FALSE(shopButton->activeSelf());
  EXPECT_EQ(shell().urlUpdate, "https://play.example.test/store/apps/details?id=remote.padshelf");
  // One remote link feeds both the update button and the share text, so the two fields must agree.
  EXPECT_EQ(shell().urlGameShare, shell().urlUpdate);
}

// One pair of remote switches with the level time and shop button state they must lead to.
struct RemoteSwitchRow {
  const char* name;
  int activarTiempoGenerico;
  int activarBotonShop;
  bool nivelTiempo;
  int tiempoNivel;
  bool shopButtonShown;  // the button starts hidden in the scene
};
void PrintTo(const RemoteSwitchRow& c, std::ostream* os) {
  *os << "activarTiempoGenerico " << c.activarTiempoGenerico << ", activarBotonShop " << c.activarBotonShop;
}

class RemoteSwitches : public IniciandoAppTest, public ::testing::WithParamInterface<RemoteSwitchRow> {};

TEST_P(RemoteSwitches, LevelTimeAndShopButtonsFollowTheRemoteValues) {
  const RemoteSwitchRow& row = GetParam();
  w.Build();
  engine::GameObject* shopButton = w.world->CreateObject("botonShop");
  // Hidden beforehand, so the row with 1 shows that the check turns the button on and does not
  // merely leave it alone.
  shopButton->SetActive(false);
  shell().botoneShop = {shopButton};
  w.remote->activarTiempoGenerico = row.activarTiempoGenerico;
  w.remote->activarBotonShop = row.activarBotonShop;
  StartUp();
  EXPECT_EQ(shell().activarNivelTiempo, row.nivelTiempo);
  EXPECT_EQ(shell().tiempoNivel, row.tiempoNivel);
  EXPECT_EQ(shopButton->activeSelf(), row.shopButtonShown);
}

// activarTiempoGenerico is switch and duration in one: 0 leaves timing off with tiempoNivel at 15,
// while 20 turns it on with 20 seconds. For activarBotonShop the rows show the button for 1 and
// hide it for 0 and for 2.
INSTANTIATE_TEST_SUITE_P(Rows, RemoteSwitches,
                         ::testing::Values(RemoteSwitchRow{"TimeOffShopOn", 0, 1, false, 15, true},
                                           RemoteSwitchRow{"TwentySecondsShopOff", 20, 0, true, 20, false},
                                           RemoteSwitchRow{"OneSecondShopOtherValue", 1, 2, true, 1, false}),
                         padshelf_test::CaseNamer());

TEST_F(IniciandoAppTest, WithoutARemoteConfigurationTheCopiesKeepTheirDefaultsOffline) {
  AcceptedBefore();
  // There is neither a network nor a remote component, so the values below can only be the shell's
  // own defaults.
  w.device.SetNetworkReachable(false);
  w.Build({.withRemote = false});
  StartUp();
  EXPECT_EQ(shell().valorMonedasRewardShop, 0);
  EXPECT_EQ(shell().rewardComodinQuitarUno, 5);
  EXPECT_EQ(shell().urlUpdate, "https://play.example.test/store/apps/details?id=test.padshelf");
  EXPECT_EQ(w.ShownScreen(), shell().pantallaCargando.get());
}

// ---- state checks ----

TEST_F(IniciandoAppTest, NetworkLinesAreWrittenOnlyWhenTheStateChanges) {
  w.Build();
  // Three frames in each state, so a line written every frame would raise the counts.
  w.Tick(3);
  EXPECT_TRUE(shell().conectadoAInternet);
  w.device.SetNetworkReachable(false);
  w.Tick(3);
  EXPECT_FALSE(shell().conectadoAInternet);
  // A carrier connection counts as connected, like the first state.
  w.device.reachability = platform::Reachability::ViaCarrier;
  w.Tick(3);
  EXPECT_TRUE(shell().conectadoAInternet);
  // One line for the state found at the start and one for the return over the carrier.
  EXPECT_EQ(LogCount("CONECTADO A INTERNET OK"), 2);
  EXPECT_EQ(LogCount("NO ESTAS CONECTADO A INTERNET"), 1);
}

TEST_F(IniciandoAppTest, PolicyFlagFollowsTheStoreOnlyTowardsAccepted) {
  w.prefs.SetInt("POLITICA", 5);
  w.Build();
  // Set by hand, so that a stored 5 wrongly read as not accepted would show as a change.
  shell().aceptadaPolitica = true;
  shell().CompruebaPolitica();
  EXPECT_TRUE(shell().aceptadaPolitica) << "a stored value other than 0 and 1 changes nothing";
  // A stored 0 does take the flag back, and puedeMostrarAnuncios must be false with it.
  w.prefs.SetInt("POLITICA", 0);
  shell().CompruebaPolitica();
  EXPECT_FALSE(shell().aceptadaPolitica);
  EXPECT_FALSE(shell().puedeMostrarAnuncios);
  w.prefs.SetInt("POLITICA", 1);
  // No direct call this time: the frame itself has to pick up the stored 1.
  w.Tick();
  EXPECT_TRUE(shell().aceptadaPolitica);
}

// ---- screens and menu operations ----

TEST_F(IniciandoAppTest, ActivaPantallaWithNoScreenHidesAllAndKeepsTheRecordedScreen) {
  w.Build();
  w.Tick();
  shell().ActivaPantalla(shell().pantallaMenu);
  shell().popupShop->SetActive(true);
  shell().ActivaPantalla(nullptr);
  EXPECT_EQ(w.ShownScreen(), nullptr);
  for (const auto& screen : shell().pantallasJuego) EXPECT_FALSE(w.Shown(screen));
  // pantallaActivada still names the menu although no screen is shown, so code that reads it gets
  // the last real screen and not null.
  EXPECT_EQ(shell().pantallaActivada.get(), shell().pantallaMenu.get());
  EXPECT_TRUE(w.Shown(shell().popupShop)) << "pop-ups are not touched";
}

TEST_F(IniciandoAppTest, ResetRestartsFromTheMenuThroughTheLoadingScreen) {
  w.Build();
  w.Tick();
  shell().ActivaPantalla(shell().pantallaMenu);
  // Opened so that the reset has a pop-up to close.
  shell().PopupAbre(shell().popupSettingsMenu);
  shell().ResetApp();
  // ResetApp only asks: it opens the confirmation pop-up, and Resetea does the work.
  EXPECT_TRUE(w.Shown(shell().popupReset));
  // Moved off its starting value, so the 1 read below proves that the reset wrote it.
  w.prefs.SetInt("PremioCount", 9);
  shell().Resetea();
  EXPECT_EQ(w.prefs.GetInt("PremioCount"), 1);
  EXPECT_FALSE(w.Shown(shell().popupSettingsMenu));
  EXPECT_FALSE(w.Shown(shell().popupReset));
  EXPECT_EQ(w.ShownScreen(), shell().pantallaCargando.get());
  w.Run(3.1f);
  EXPECT_EQ(w.ShownScreen(), shell().pantallaMenu.get());
}

TEST_F(IniciandoAppTest, ResetDoesNothingWhenNeitherTheMenuNorTheFinalScreenIsShown) {
  w.Build();
  w.Tick();
  shell().ActivaPantalla(w.contentScreen);
  w.prefs.SetInt("PremioCount", 9);
  // Comes after the test's own write of 9, so that the list holds only what Resetea writes.
  w.prefs.ClearWrites();
  shell().Resetea();
  // Longer than the loading screen's three seconds, so a delayed change to the menu would be
  // caught too.
  w.Run(4);
  EXPECT_EQ(w.ShownScreen(), w.contentScreen);
  EXPECT_EQ(w.prefs.GetInt("PremioCount"), 9);
  EXPECT_TRUE(w.prefs.writes().empty());
}

TEST_F(IniciandoAppTest, ContentScreensOpenWithInGameMusicAndReturnToTheMenu) {
  w.Build();
  w.Tick();
  shell().ActivaPantalla(shell().pantallaMenu);
  // Taken after the menu is up, so the final count covers only opening and leaving the content
  // screen, which add two sounds between them.
  const int clicks = w.soundSource->oneShotCount();
  shell().AbreJuegoBase(w.contentScreen);
  EXPECT_EQ(w.ShownScreen(), w.contentScreen);
  EXPECT_EQ(w.musicSource->clip, w.inGame);
  shell().SalirDePartida();
  EXPECT_EQ(w.ShownScreen(), shell().pantallaMenu.get());
  EXPECT_EQ(w.musicSource->clip, w.menu);
  EXPECT_EQ(w.soundSource->oneShotCount(), clicks + 2);
}

// Stands in for the catalogue's commands component, found on the pop-up by its type name.
class AppManager : public engine::Component {
 public:
  int built = 0;
  void InstanciaPlantilla() { ++built; }
  // Registers the operation under its name, so code that knows only the names AppManager and
  // InstanciaPlantilla can reach it.
  static void Describe(engine::TypeInfo<AppManager>& t) {
    t.operation("InstanciaPlantilla", &AppManager::InstanciaPlantilla);
  }
};

TEST_F(IniciandoAppTest, MoreGamesOfflineShowsTheNoConnectionPopup) {
  // Set before Build, so the shell finds itself offline from its first frame.
  w.device.SetNetworkReachable(false);
  w.Build();
  w.Tick();
  shell().AbreMoreGames();
  EXPECT_TRUE(w.Shown(shell().popupSinConexionGame));
  EXPECT_FALSE(w.Shown(shell().popupMoreGames));
}

TEST_F(IniciandoAppTest, MoreGamesOfflineWithoutTheConnectionRuleBuildsTheListAnyway) {
  // The type is registered before a component of it is created, as the shell looks for it by this
  // name.
  w.registry.Add<AppManager>("AppManager");
  w.device.SetNetworkReachable(false);
  w.Build({}, [](IniciandoApp& s) { s.moreGamesSoloConConexion = false; });
  // The component sits on a child of a pop-up that the shell has hidden, so the search must go
  // below the pop-up and include inactive objects.
  auto* commands = w.world->CreateObject("lista", shell().popupMoreGames.get())->AddComponent<AppManager>();
  // The shell does not hide this pop-up at creation, so the test does; otherwise the last
  // expectation would fail whatever AbreMoreGames did.
  shell().popupSinConexionGame->SetActive(false);
  w.Tick();
  shell().AbreMoreGames();
  EXPECT_EQ(commands->built, 1);
  EXPECT_TRUE(w.Shown(shell().popupMoreGames));
  EXPECT_FALSE(w.Shown(shell().popupSinConexionGame));
}

TEST_F(IniciandoAppTest, MoreGamesWithoutAListBuilderSaysSo) {
  w.Build();
  w.Tick();
  shell().AbreMoreGames();
  EXPECT_TRUE(LogHas("catalogue: no list builder on popupMoreGames"));
  // A missing builder is logged but does not keep the pop-up from opening.
  EXPECT_TRUE(w.Shown(shell().popupMoreGames));
}

TEST_F(IniciandoAppTest, ShopOpensOnlineWithFreshRemoteAmountsAndOfflineShowsItsNoConnectionPopup) {
  w.Build();
  w.Tick();
  // Hidden by hand so that the later check shows AbreShop opening it.
  shell().popupShop->SetActive(false);
  // The start-up check has not run in this test, so the new amounts can reach the shell only
  // through AbreShop.
  w.remote->monedasRewardShop = 250;
  w.remote->recompensaComodinTiempo = 4;
  shell().AbreShop();
  EXPECT_TRUE(w.Shown(shell().popupShop));
  EXPECT_EQ(shell().valorMonedasRewardShop, 250);
  EXPECT_EQ(shell().rewardComodinTiempo, 4);

  shell().popupShop->SetActive(false);
  shell().popupSinConexionShop->SetActive(false);
  w.device.SetNetworkReachable(false);
  // The shell follows the device's network state frame by frame, so one frame must pass before
  // AbreShop can see the loss.
  w.Tick();
  shell().AbreShop();
  EXPECT_TRUE(w.Shown(shell().popupSinConexionShop));
  EXPECT_FALSE(w.Shown(shell().popupShop));
}

TEST_F(IniciandoAppTest, UpdateOpensTheRemoteLinkAndQuitsASecondLater) {
  AcceptedBefore();
  w.Build();
  w.remote->version = "1.5";
  w.remote->urlUpdate = "https://play.example.test/store/apps/details?id=remote.padshelf";
  StartUp();
  ASSERT_EQ(w.ShownScreen(), shell().PantallaUpdate.get());
  shell().UpdateGame();
  EXPECT_THAT(w.device.openedLinks,
              ::testing::ElementsAre("https://play.example.test/store/apps/details?id=remote.padshelf"));
  // Runs of 0.9 and then 0.2 seconds bracket the one-second delay before the app quits, which
  // comes after the link has been opened.
  w.Run(0.9f);
  EXPECT_EQ(w.device.quitCount, 0);
  w.Run(0.2f);
  EXPECT_EQ(w.device.quitCount, 1);
  EXPECT_TRUE(LogHas("ha salido del juego"));
}

TEST_F(IniciandoAppTest, LeavingWaitsOnlyWhenAnAdMayShowAtExit) {
  w.Build();
  w.Tick();
  // With activarAnuncioAlSalir off the quit happens within the call itself. The device double only
  // counts quits, so the test can go on and leave a second time.
  shell().SalirDelJuego();
  EXPECT_EQ(w.device.quitCount, 1);
  shell().activarAnuncioAlSalir = true;
  shell().SalirDelJuego();
  // The second quit is still pending here and must follow within 0.4 seconds.
  EXPECT_EQ(w.device.quitCount, 1);
  w.Run(0.4f);
  EXPECT_EQ(w.device.quitCount, 2);
}

TEST_F(IniciandoAppTest, TermsOfServiceOpenThePolicyLink) {
  w.Build();
  shell().TerminosDelServicio();
  EXPECT_THAT(w.device.openedLinks, ::testing::ElementsAre("https://example.test/privacy"));
}

TEST_F(IniciandoAppTest, LanguageIsStoredAndFollowedEveryFrame) {
  w.Build();
  w.Tick();
  EXPECT_EQ(shell().idioma, "Spanish");
  EXPECT_EQ(shell().idiomaDispositivo, "Spanish");
  shell().CambiandoIdioma("French");
  EXPECT_EQ(w.prefs.GetString("IDIOMA"), "French");
  EXPECT_EQ(shell().idioma, "French");
  // Changes the store without telling the shell, so only the per-frame read can bring German into
  // idioma.
  w.prefs.SetString("IDIOMA", "German");
  w.Tick();
  EXPECT_EQ(shell().idioma, "German");
  // The device's language has its own field, filled by LenguajeDispositivo and separate from the
  // chosen language.
  w.device.language = "Japanese";
  shell().LenguajeDispositivo();
  EXPECT_EQ(shell().idiomaDispositivo, "Japanese");
}

}  // namespace
