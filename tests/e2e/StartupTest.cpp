// The real padshelf binary on the app's scene, started twice against a local server that serves a
// remote-configuration document: online it reaches the menu and stores the values; the next start,
// offline with the server gone, reaches the menu on the same activated values. The first run also
// watches the shop's rewarded video on the desktop ad screens, once closed early and once to its end.
// On a slow network (a document that answers after kSlowAnswer) a run shows and keeps the catalogue of
// the run before it, and a first start waits on the loading screen until the values have arrived.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/LocalHttpServer.h"
#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;

const char* const kRemoteLink = "https://play.google.com/store/apps/details?id=org.padshelf.app&referrer=e2e";

const auto CountLines = padshelf_test::CountOccurrences;

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    dir_ = fs::temp_directory_path() / ("padshelf-e2e-startup-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~StartupTest() override { fs::remove_all(dir_); }

  padshelf_test::RunResult Run(const std::string& network, const std::string& script) {
    const fs::path file = dir_ / ("run" + std::to_string(++runs_) + ".script");
    std::ofstream(file) << script;
    return padshelf_test::RunBinary(
        PADSHELF_BINARY, {"--headless", network, "--data-dir", (dir_ / "data").string(), "--config-url",
                          server_.Url("/config.json"), "--script", file.string()});
  }

  fs::path dir_;
  int runs_ = 0;
  std::atomic<int> answerDelayMs_{0};       // read by ServeSlowLists' handler, so it outlives the server
  std::atomic<bool> publishSecond_{false};  // read by ServeTwoDocuments' handler
  padshelf_test::LocalHttpServer server_;
};

TEST_F(StartupTest, OnlineRunStoresTheRemoteValuesAndAnOfflineRunStartsOnThem) {
  std::atomic<int> requests{0};
  const std::string document = std::string(R"({"entries": {"version": "9.9", "monedasRewardShop": 321,
      "precioCompodinTiempo": 40, "minimoValorar": 5, "urlUpdate": ")") +
                               kRemoteLink + R"("}})";
  server_.Get("/config.json", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(document, "application/json");
  });
  server_.Start();

  // First launch: the consent dialog answers itself, the policy is accepted, and the version is not
  // checked on that path.
  auto first = Run("--online", R"(
frames 1
expect shown /Canvas/pantallaLogo
until shown /AdOverlay/Consent 3
until shown /Canvas/pantallaPolitica 20
expect pref padshelf.ads.consent 1
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
expect pref POLITICA 1
expect field RemoteConfigMain.updateValues true
expect field RemoteConfigMain.version 9.9
expect field RemoteConfigMain.monedasRewardShop 321
expect field IniciandoApp.valorComodinTiempo 40
expect field IniciandoApp.minimoValorar 5
expect field IniciandoApp.urlUpdate ")" +
                                   std::string(kRemoteLink) + R"("
# The shop's video: closed early it pays nothing and the pop-up stays; watched to the end it pays.
press /Canvas/pantallaMenu/MenuTop/MenuShop
frames 2
press /Canvas/popupShop/ShopPanel/ShopVideo
press /Canvas/popupReward/popupRewardPanel/RewardWatch
until shown /AdOverlay/Rewarded 2
wait 1
press /AdOverlay/Rewarded/RewardedClose
frames 2
expect hidden /AdOverlay/Rewarded
expect shown /Canvas/popupReward
wait 1.5
press /Canvas/popupReward/popupRewardPanel/RewardWatch
until shown /AdOverlay/Rewarded 2
expect text /AdOverlay/Rewarded/Countdown "5"
wait 5.2
expect hidden /AdOverlay/Rewarded
expect hidden /Canvas/popupReward
expect log "Give reward to player !!"
)");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(CountLines(first.output, "Give reward to player !!"), 1) << first.output;
  EXPECT_GE(requests.load(), 1);

  // Next launch with no network and no server: no update screen whatever the stored version says,
  // and the values activated in the first run.
  server_.Stop();
  const int requestsBefore = requests.load();
  auto second = Run("--offline", R"(
frames 2
expect hidden /AdOverlay/Consent
until shown /Canvas/pantallaCargando 20
expect hidden /Canvas/PantallaUpdate
until shown /Canvas/pantallaMenu 10
expect field IniciandoApp.conectadoAInternet false
expect field RemoteConfigMain.updateValues true
expect field RemoteConfigMain.version 9.9
expect field RemoteConfigMain.monedasRewardShop 321
expect field IniciandoApp.valorComodinTiempo 40
expect field IniciandoApp.urlUpdate ")" +
                                     std::string(kRemoteLink) + R"("
expect pref POLITICA 1
)");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(requests.load(), requestsBefore);
}

// The slow-network runs: a document of one game and one VR app whose answer waits `delay` ms.
// Longer than the way from the start to the start-up check (consent, the ad service, the logo), so
// the list parsers are due before the answer comes.
constexpr std::chrono::milliseconds kSlowAnswer{8000};

const std::string kGame =
    "1,Star Pilot,com.a.star,https://play.example/star,,Acción,PEGI_7,4.5,FREE,JUEGO,FALSE";
const std::string kVr = "2,Deep Dive,com.a.dive,https://play.example/dive,,Aventura,PEGI_12,3,PAY,VR,TRUE";

void ServeSlowLists(padshelf_test::LocalHttpServer& server, std::atomic<int>& delay) {
  server.Get("/config.json", [&server, &delay](const httplib::Request&, httplib::Response& res) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay.load());
    while (std::chrono::steady_clock::now() < until && !server.stopping())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content(R"({"entries": {"listaAppsNew": ")" + kGame + R"(", "listaVrNew": ")" + kVr +
                        R"(", "listaEmulatorsNew": "", "minimoValorar": 5, "monedasRewardShop": 321}})",
                    "application/json");
  });
  server.Start();
}

// The catalogue pop-up lists the one game; the stored lists are the published ones.
std::string SlowListsShown() {
  return R"(
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
expect count AppGame 1
expect pref listaAppsNew ")" +
         kGame + R"("
expect pref listaVrNew ")" +
         kVr + R"("
)";
}

TEST_F(StartupTest, ASlowRunShowsAndKeepsTheLastRunsCatalogueForTheNextOfflineStart) {
  ServeSlowLists(server_, answerDelayMs_);
  auto good = Run("--online", R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
expect field GeneraContenido.totalContenido 3
)" + SlowListsShown());
  ASSERT_EQ(good.status, 0) << good.output;

  answerDelayMs_ = static_cast<int>(kSlowAnswer.count());
  auto slow = Run("--online", R"(
until shown /Canvas/pantallaCargando 20
frames 2
# The parse has run, before this run's values arrived, on the last run's.
expect field GeneraContenido.empieza true
expect field RemoteConfigMain.updateValues false
expect field RemoteConfigMain.listaAppsNew ")" +
                                  kGame +
                                  R"("
# So were the shell's copies: the review threshold and the shop amount.
expect field IniciandoApp.minimoValorar 5
expect field IniciandoApp.valorMonedasRewardShop 321
until shown /Canvas/pantallaMenu 10
)" + SlowListsShown() + R"(
wait 8
expect field RemoteConfigMain.updateValues true
expect pref listaAppsNew ")" + kGame +
                                  R"("
)");
  ASSERT_EQ(slow.status, 0) << slow.output;

  server_.Stop();
  auto offline = Run("--offline", R"(
until shown /Canvas/pantallaMenu 20
)" + SlowListsShown());
  ASSERT_EQ(offline.status, 0) << offline.output;
}

TEST_F(StartupTest, AFirstStartShowsTheCatalogueOnceTheValuesHaveArrived) {
  answerDelayMs_ = static_cast<int>(kSlowAnswer.count());
  ServeSlowLists(server_, answerDelayMs_);
  auto first = Run("--online", R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
frames 2
expect field RemoteConfigMain.updateValues false
expect field GeneraContenido.empieza false
expect shown /Canvas/pantallaCargando
until shown /Canvas/pantallaMenu 20
expect field RemoteConfigMain.updateValues true
expect field GeneraContenido.totalContenido 3
)" + SlowListsShown());
  ASSERT_EQ(first.status, 0) << first.output;
}

// A first document with one game and one VR app, and a second, published later, with two other games,
// no VR app and another shop amount; the answer waits `delay` ms.
const std::string kRally =
    "5,Rally Storm,com.b.rally,https://play.example/rally,,Carreras,PEGI_3,4,FREE,JUEGO,FALSE";
const std::string kWord =
    "6,Word Quest,com.b.word,https://play.example/word,,Palabras,PEGI_3,3.5,FREE,JUEGO,FALSE";

void ServeTwoDocuments(padshelf_test::LocalHttpServer& server, std::atomic<int>& delay,
                       std::atomic<bool>& second) {
  server.Get("/config.json", [&server, &delay, &second](const httplib::Request&, httplib::Response& res) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay.load());
    while (std::chrono::steady_clock::now() < until && !server.stopping())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string lists = second
                                  ? R"("listaAppsNew": ")" + kRally + "\\t" + kWord + R"(", "listaVrNew": "")"
                                  : R"("listaAppsNew": ")" + kGame + R"(", "listaVrNew": ")" + kVr + R"(")";
    res.set_content(R"({"entries": {)" + lists + R"(, "listaEmulatorsNew": "", "monedasRewardShop": )" +
                        (second ? "777" : "321") + "}}",
                    "application/json");
  });
  server.Start();
}

// A document that answers after the start-up screens is activated in that run, after the lists were
// built on the last run's: the next start, offline, shows that document's values with its own lists.
TEST_F(StartupTest, ADocumentThatAnswersLateIsShownWholeByTheNextStart) {
  ServeTwoDocuments(server_, answerDelayMs_, publishSecond_);
  auto good = Run("--online", R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
)" + SlowListsShown());
  ASSERT_EQ(good.status, 0) << good.output;

  publishSecond_ = true;
  answerDelayMs_ = static_cast<int>(kSlowAnswer.count());
  auto late = Run("--online", R"(
until shown /Canvas/pantallaCargando 20
frames 2
expect field GeneraContenido.empieza true
expect field RemoteConfigMain.updateValues false
expect field IniciandoApp.valorMonedasRewardShop 321
until shown /Canvas/pantallaMenu 10
press /Canvas/pantallaMenu/MenuCatalogue
wait 8
expect field RemoteConfigMain.updateValues true
expect field RemoteConfigMain.monedasRewardShop 777
# This run goes on with the lists it began with.
expect count AppGame 1
)");
  ASSERT_EQ(late.status, 0) << late.output;

  server_.Stop();
  auto offline = Run("--offline", R"(
until shown /Canvas/pantallaMenu 20
expect field RemoteConfigMain.monedasRewardShop 777
expect field IniciandoApp.valorMonedasRewardShop 777
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
expect count AppGame 2
expect pref listaAppsNew ")" + kRally +
                                      "\t" + kWord +
                                      R"("
expect pref listaVrNew ""
)");
  ASSERT_EQ(offline.status, 0) << offline.output;
}

}  // namespace
