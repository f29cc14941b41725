// The real scene from the logo to the main menu: every row of the screen table, first and later
// launches, the version check online and offline, and the ways forward when the ad service does not
// start; a first start waits on the loading screen for the remote values.
#include <gtest/gtest.h>

#include <string>

#include "content/GeneraContenido.h"
#include "engine/Log.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/IniciandoApp.h"
#include "support/CaseNames.h"
#include "support/SceneHarness.h"

namespace {

// Walks the start-up by hand: preferences, network and remote values are set before a launch, then
// the tests answer for the ad service and let time pass. ShownScreen turns the screen table into
// one answer, so a single comparison proves both that the right screen is up and that the others
// are not. Waits are chosen just short of and just past the app's own delays, which pins those
// delays from both sides. Several tests launch more than once on one harness, where preferences
// and the device's records carry over.
const char* const kLogo = "/Canvas/pantallaLogo";
const char* const kPolicy = "/Canvas/pantallaPolitica";
const char* const kUpdate = "/Canvas/PantallaUpdate";
const char* const kLoading = "/Canvas/pantallaCargando";
const char* const kMenu = "/Canvas/pantallaMenu";
// ShownScreen sees only the screens listed here. One left out could stay up beside another without
// a test noticing.
const char* const kScreens[] = {kLogo, kPolicy, kUpdate, kLoading, kMenu, "/Canvas/pantallaWinFinal"};
const char* const kStoreLink = "https://play.google.com/store/apps/details?id=org.padshelf.app";

class StartupSceneTest : public ::testing::Test {
 protected:
  // The one managed screen shown, or "" when none or several are.
  std::string ShownScreen() const {
    // Two screens at once give the same empty string as none, so either state fails a comparison
    // with a path.
    std::string shown;
    for (const char* screen : kScreens) {
      if (!h.Shown(screen)) continue;
      if (!shown.empty()) return "";
      shown = screen;
    }
    return shown;
  }
  std::string MusicClip() {
    auto* music = h.Get<engine::AudioSource>("/Audio/MusicSource");
    // A missing source or clip gives an empty name, which fails the comparison without a null
    // access.
    return music && music->clip ? music->clip->name : "";
  }
  // The ad service reports consent and its start-up at once.
  void AdsStartAtOnce() {
    // The scene runs a frame before it gets its answers. Consent is answered before the start-ups
    // are completed.
    h.Frames(1);
    h.AnswerConsent();
    h.CompleteStartUps();
  }

  padshelf_test::SceneHarness h;
};

TEST_F(StartupSceneTest, FirstLaunchGoesFromTheLogoThroughThePolicyToTheMenuWithoutAVersionCheck) {
  // A newer version waits in the store; accepting the policy does not look at it.
  h.ServeRemote({{"version", "1.5"}});
  h.Launch();
  h.Frames(1);
  EXPECT_EQ(ShownScreen(), kLogo);
  EXPECT_EQ(MusicClip(), "music_intro");
  // The 0 is really stored at the first launch; a missing key would read as -1.
  EXPECT_EQ(h.prefs.GetInt("POLITICA", -1), 0);
  // Pop-ups are not in the screen table, so ShownScreen would not notice one left open over the
  // logo.
  for (const char* popup : {"popupSettingsMenu", "popupCortesiaSalir", "popupMoreGames", "popupAppGames",
                            "popupListaVideos", "popupReset", "popupReward", "popupIdiomas", "popupShop",
                            "popupRecompensaMonedas", "popupSinConexionShop", "popupSinConexionGame"}) {
    EXPECT_FALSE(h.Shown(std::string("/Canvas/") + popup)) << popup;
  }

  h.Wait(2);  // the logo waits for the ad service
  EXPECT_EQ(ShownScreen(), kLogo);
  h.AnswerConsent();
  h.CompleteStartUps();
  // The two seconds spent before the answer do not count. 4.8 s after the launch the logo is still
  // up, and the policy has to appear between 2.8 and 3.3 s after the service started.
  h.Wait(2.8f);
  EXPECT_EQ(ShownScreen(), kLogo)
      << "the start-up check waits tiempoLogo seconds after the ad service started";
  ASSERT_TRUE(h.UntilShown(kPolicy, 0.5f));

  ASSERT_TRUE(h.Press("/Canvas/pantallaPolitica/PolicyAccept"));
  EXPECT_EQ(h.prefs.GetInt("POLITICA"), 1);
  EXPECT_EQ(ShownScreen(), kLoading);
  // The loading screen is bracketed the same way: still up at 2.5 s, gone by 3.5 s.
  h.Wait(2.5f);
  EXPECT_EQ(ShownScreen(), kLoading);
  ASSERT_TRUE(h.UntilShown(kMenu, 1));
  EXPECT_EQ(ShownScreen(), kMenu);
  EXPECT_EQ(MusicClip(), "music_menu");

  // The start-up check ran once: the menu stays although the ad service's flag stays up.
  h.Wait(8);
  EXPECT_EQ(ShownScreen(), kMenu);
}

TEST_F(StartupSceneTest, LoadingBarFillsWhileItsNumberCountsUpToTiempoCargando) {
  h.LaunchToMenu();
  ASSERT_TRUE(h.Press("/Canvas/pantallaMenu/MenuTop/MenuSettings"));
  // The reset leads back to the loading screen from a running menu, so the bar can be followed
  // from its start without the logo and the policy before it.
  ASSERT_TRUE(h.Press("/Canvas/popupSettingsMenu/SettingsPanel/SettingsReset"));
  ASSERT_TRUE(h.Press("/Canvas/popupReset/popupResetPanel/ResetConfirm"));
  ASSERT_EQ(ShownScreen(), kLoading);
  auto* bar = h.Get<engine::Slider>("/Canvas/pantallaCargando/LoadingBar");
  auto* number = h.Get<engine::Text>("/Canvas/pantallaCargando/LoadingTime");
  ASSERT_TRUE(bar && number);
  // Below the bar's first value, so that a start at 0 passes the first comparison.
  float last = -1;
  std::string seen;
  // The limit on the world's clock ends the loop if the loading screen never goes away.
  while (h.Shown(kLoading) && h.world().time() < 60) {
    h.Frames(1);
    // The frame that closes the screen ends the sampling, so the bar and number are read only
    // while they are shown.
    if (!h.Shown(kLoading)) break;
    EXPECT_GE(bar->value, last);
    last = bar->value;
    // Adds the number only when its last character differs from the last one collected, so many
    // frames showing 1 add a single "1". Counting 0, 1, 2, 3 gives "0123"; a skipped or repeated
    // step would change the string. This works because the values have one digit.
    if (seen.empty() || seen.back() != number->text.back()) seen += number->text;
  }
  EXPECT_EQ(seen, "0123");
  EXPECT_GT(last, 0.9f);
  EXPECT_EQ(ShownScreen(), kMenu);
  EXPECT_EQ(h.prefs.GetInt("PremioCount"), 1);
  // The reset was started from two stacked pop-ups, and both must be gone when the menu returns.
  EXPECT_FALSE(h.Shown("/Canvas/popupSettingsMenu"));
  EXPECT_FALSE(h.Shown("/Canvas/popupReset"));
}

// One start with the policy already accepted: the version the remote side offers, whether there is
// a connection, and the screen expected after the logo.
struct LaterLaunch {
  const char* name;
  const char* remoteVersion;
  bool online;
  const char* screen;
};
// gtest finds this by argument-dependent lookup to describe a failing case, so it must stay in the
// namespace of the type.
void PrintTo(const LaterLaunch& c, std::ostream* os) {
  *os << "remote version '" << c.remoteVersion << "', " << (c.online ? "online" : "offline");
}

class LaterLaunchScreen : public StartupSceneTest, public ::testing::WithParamInterface<LaterLaunch> {};

TEST_P(LaterLaunchScreen, FollowsTheRemoteVersionOnlyWhenOnline) {
  const LaterLaunch& c = GetParam();
  // The accepted policy is what makes this a later launch: the logo then leads on without the
  // policy screen.
  h.prefs.SetInt("POLITICA", 1);
  h.device.SetNetworkReachable(c.online);
  h.ServeRemote({{"version", c.remoteVersion}});
  h.Launch();
  AdsStartAtOnce();
  // Just past the three seconds of the logo and well within the three of the loading screen, so
  // the first screen after the logo is the one read.
  h.Wait(3.1f);
  EXPECT_EQ(ShownScreen(), c.screen);
  // The shell keeps its own "1.6" when nothing usable arrives. Offline with "1.5" on offer it
  // stays "1.6"; online with an empty value the second operand is the terminating zero, so again
  // "1.6".
  EXPECT_EQ(h.world().FindComponents<padshelf::IniciandoApp>().front()->versionRemote,
            c.online && *c.remoteVersion ? c.remoteVersion : "1.6");
}

INSTANTIATE_TEST_SUITE_P(
    Versions, LaterLaunchScreen,
    ::testing::Values(LaterLaunch{"OtherVersion", "1.5", true, kUpdate},  // any difference counts
                      LaterLaunch{"SameVersion", "1.6", true, kLoading},
                      LaterLaunch{"EmptyVersion", "", true, kLoading},  // empty: no update
                      LaterLaunch{"Offline", "1.5", false, kLoading}    // offline: no update
                      ),
    padshelf_test::CaseNamer());

TEST_F(StartupSceneTest, UpdateScreenOpensTheRemoteLinkAndQuitsOrGoesOnToTheMenu) {
  const std::string remoteLink = std::string(kStoreLink) + "&referrer=update";
  for (bool update : {true, false}) {
    h.prefs.SetInt("POLITICA", 1);
    h.ServeRemote({{"version", "1.5"}, {"urlUpdate", remoteLink}});
    // The device outlives a launch, so the link and the quit from the first round would otherwise
    // count in the second.
    h.device.openedLinks.clear();
    h.device.quitCount = 0;
    h.Launch();
    AdsStartAtOnce();
    ASSERT_TRUE(h.UntilShown(kUpdate, 4));
    if (update) {
      ASSERT_TRUE(h.Press("/Canvas/PantallaUpdate/UpdateNow"));
      EXPECT_EQ(h.device.openedLinks, std::vector<std::string>{remoteLink});
      // The link opens at once but the app quits later, between 0.8 and 1.2 s after the press.
      h.Wait(0.8f);
      EXPECT_EQ(h.device.quitCount, 0);
      h.Wait(0.4f);
      EXPECT_EQ(h.device.quitCount, 1);
    } else {
      ASSERT_TRUE(h.Press("/Canvas/PantallaUpdate/UpdateLater"));
      EXPECT_EQ(ShownScreen(), kLoading);
      EXPECT_TRUE(h.UntilShown(kMenu, 3.5f));
      // Going on to the menu must not open the store as well.
      EXPECT_TRUE(h.device.openedLinks.empty());
    }
  }
}

TEST_F(StartupSceneTest, PolicyLinkOpensThePrivacyPage) {
  h.Launch();
  AdsStartAtOnce();
  ASSERT_TRUE(h.UntilShown(kPolicy, 4));
  ASSERT_TRUE(h.Press("/Canvas/pantallaPolitica/PolicyLink"));
  EXPECT_EQ(h.device.openedLinks, std::vector<std::string>{"https://padshelf.org/privacy"});
  // Reading the page is not consent: the policy stays up until it is accepted.
  EXPECT_EQ(ShownScreen(), kPolicy);
}

TEST_F(StartupSceneTest, OfflineFirstLaunchStillReachesTheMenu) {
  h.device.SetNetworkReachable(false);
  h.Launch();  // the remote configuration never answers
  AdsStartAtOnce();
  ASSERT_TRUE(h.UntilShown(kPolicy, 4));
  ASSERT_TRUE(h.Press("/Canvas/pantallaPolitica/PolicyAccept"));
  // Offline, the loading screen does not hold out for remote values, unlike the online first start
  // tested further down.
  EXPECT_TRUE(h.UntilShown(kMenu, 4));
}

TEST_F(StartupSceneTest, ALaterLaunchReadsEveryStoredKeyAsItsOwnKind) {
  h.ServeRemote();
  h.Launch();
  h.Frames(3);
  // Remote answers are prepared for each launch anew. The first run writes the keys, and the
  // second has to read them back.
  h.ServeRemote();
  h.Relaunch();
  h.Frames(3);
  EXPECT_EQ(h.prefs.GetString("IDIOMA"), "English");
  // No particular key is looked at: any line of error level in the log fails the test.
  for (const auto& line : engine::Log::Lines()) {
    if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "error logged: " << line.text;
  }
}

TEST_F(StartupSceneTest, AFirstStartStaysOnTheLoadingScreenUntilThisRunsValuesArrive) {
  using Op = platform::doubles::FakeRemoteConfig::Operation;
  using Answer = platform::doubles::FakeRemoteConfig::Answer;
  // One row of eleven fields with the fifth left empty. It still has to parse into the single
  // entry counted at the end.
  const std::string game =
      "1,Star Pilot,com.a.star,https://play.example/star,,Acción,PEGI_7,4.5,FREE,JUEGO,FALSE";
  // The fake that the coming launch will use. The dependency check and the activation are set to
  // complete, but the fetch gets no answer, so the start hangs exactly there until the test
  // settles it.
  auto& remote = h.next().remote;
  remote.SetAnswer(Op::CheckDependencies, Answer::Complete);
  remote.SetAnswer(Op::Activate, Answer::Complete);
  remote.SetRemoteValue("listaAppsNew", game);
  h.Launch();
  AdsStartAtOnce();
  ASSERT_TRUE(h.UntilShown(kPolicy, 4));
  ASSERT_TRUE(h.Press("/Canvas/pantallaPolitica/PolicyAccept"));
  h.Wait(5);  // past tiempoCargando (3 s)
  EXPECT_EQ(ShownScreen(), kLoading);
  EXPECT_TRUE(h.prefs.GetString("listaAppsNew").empty()) << "nothing parsed or stored yet";

  // With the fetch settled, the activation can complete as prepared. The minimum loading time has
  // already passed, so the menu is due within a second.
  ASSERT_TRUE(h.remote().Settle(Op::Fetch, Answer::Complete));
  ASSERT_TRUE(h.UntilShown(kMenu, 1));
  EXPECT_EQ(h.prefs.GetString("listaAppsNew"), game);
  auto* parser = h.world().FindPath("/GeneraContenido");
  ASSERT_TRUE(parser);
  EXPECT_EQ(parser->GetComponent<padshelf::GeneraContenido>()->contenidoList.size(), 1u)
      << "the menu opens on the parsed catalogue";
}

// How the ad service fails to report that it started.
enum class AdsOutcome { ConsentDeclined, StartUpFailed, NeverAnswers };
// The enumerator's value is the index, so the names must keep the order of the enum and have one
// entry for each outcome.
std::string CaseName(AdsOutcome o) {
  constexpr const char* kNames[] = {"ConsentDeclined", "StartUpFailed", "NeverAnswers"};
  return kNames[static_cast<int>(o)];
}
void PrintTo(AdsOutcome o, std::ostream* os) { *os << CaseName(o); }

class AdServiceWithoutStart : public StartupSceneTest, public ::testing::WithParamInterface<AdsOutcome> {};

TEST_P(AdServiceWithoutStart, TheAppStillReachesThePolicyAndTheMenu) {
  h.ServeRemote();
  h.Launch();
  h.Frames(1);
  // The three outcomes stop at different points: at the consent, at the start-up after a granted
  // consent, or before any answer at all.
  switch (GetParam()) {
    case AdsOutcome::ConsentDeclined:
      h.AnswerConsent(false);
      break;
    case AdsOutcome::StartUpFailed:
      h.AnswerConsent();
      ASSERT_TRUE(h.CompleteStartUps(false));
      break;
    case AdsOutcome::NeverAnswers:
      break;
  }
  // A generous limit, because with no answer the app has to move on from the logo by itself.
  ASSERT_TRUE(h.UntilShown(kPolicy, 15));
  ASSERT_TRUE(h.Press("/Canvas/pantallaPolitica/PolicyAccept"));
  EXPECT_TRUE(h.UntilShown(kMenu, 4));
  h.Wait(12);
  EXPECT_EQ(ShownScreen(), kMenu) << "the start-up check was scheduled once";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdServiceWithoutStart,
                         ::testing::Values(AdsOutcome::ConsentDeclined, AdsOutcome::StartUpFailed,
                                           AdsOutcome::NeverAnswers),
                         padshelf_test::CaseNamer());

// The menu and the settings lead to the same courtesy pop-up. Cancelling must not count as a quit,
// and confirming quits at once, with no delay like that of the update screen.
TEST_F(StartupSceneTest, SettingsLeaveTheAppThroughTheCourtesyPopup) {
  h.LaunchToMenu();
  ASSERT_TRUE(h.Press("/Canvas/pantallaMenu/MenuLeave/MenuLeaveButton"));
  ASSERT_TRUE(h.Shown("/Canvas/popupCortesiaSalir"));
  ASSERT_TRUE(h.Press("/Canvas/popupCortesiaSalir/popupCortesiaSalirPanel/LeaveCancel"));
  EXPECT_FALSE(h.Shown("/Canvas/popupCortesiaSalir"));
  EXPECT_EQ(h.device.quitCount, 0);

  ASSERT_TRUE(h.Press("/Canvas/pantallaMenu/MenuTop/MenuSettings"));
  ASSERT_TRUE(h.Press("/Canvas/popupSettingsMenu/SettingsPanel/SettingsLeave"));
  ASSERT_TRUE(h.Press("/Canvas/popupCortesiaSalir/popupCortesiaSalirPanel/LeaveConfirm"));
  EXPECT_EQ(h.device.quitCount, 1);
  EXPECT_TRUE(engine::Log::Contains("ha salido del juego"));
}

TEST_F(StartupSceneTest, FinalScreenReturnsToTheMenu) {
  h.LaunchToMenu();
  auto* shell = h.world().FindComponents<padshelf::IniciandoApp>().front();
  // Called directly instead of being reached by presses; the next line proves that it also took
  // the menu down.
  shell->ActivaPantalla(shell->pantallaWinFinal);
  ASSERT_EQ(ShownScreen(), "/Canvas/pantallaWinFinal");
  ASSERT_TRUE(h.Press("/Canvas/pantallaWinFinal/WinBack"));
  EXPECT_EQ(ShownScreen(), kMenu);
  EXPECT_EQ(MusicClip(), "music_menu");
}

TEST_F(StartupSceneTest, ReviewIsAskedForOnceTheLaunchesPassTheRemoteThresholdOnAndroid) {
  // Set before the launches, since the request is expected on this platform.
  h.device.platform = platform::RuntimePlatform::Android;
  std::vector<int> requests;
  // The threshold of 2 has to be exceeded: launches 1 and 2 ask nothing, launch 3 asks because 3 >
  // 2.
  for (int launch = 1; launch <= 4; ++launch) {
    h.LaunchToMenu({{"minimoValorar", "2"}});
    h.Wait(1.2f);  // the review routine waits a second before asking
    // Counted for the current run alone, so the fourth launch adds 1 and not 2.
    requests.push_back(h.run().review.requests());
  }
  // The requests never finish, so no flow completes and the fourth launch asks again.
  EXPECT_EQ(requests, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(h.prefs.GetInt("TimesLaunched"), 4);
  // Still 0 after two requests: asking alone does not mark the app as rated, which is why a later
  // launch may ask again.
  EXPECT_EQ(h.prefs.GetInt("YaValorado"), 0);
}

}  // namespace
