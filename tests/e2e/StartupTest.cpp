// The real padshelf binary on the app's scene, started twice against a local server that serves a
// remote-configuration document: online it reaches the menu and stores the values; the next start,
// offline with the server gone, reaches the menu on the same activated values. The first run also
// watches the shop's rewarded video on the desktop ad screens, once closed early and once to its end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/LocalHttpServer.h"
#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;

const char* const kRemoteLink = "https://play.google.com/store/apps/details?id=org.padshelf.app&referrer=e2e";

const auto CountLines = testing_support::CountOccurrences;

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    dir_ = fs::temp_directory_path() / ("padshelf-e2e-startup-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~StartupTest() override { fs::remove_all(dir_); }

  testing_support::RunResult Run(const std::string& network, const std::string& script) {
    const fs::path file = dir_ / ("run" + std::to_string(++runs_) + ".script");
    std::ofstream(file) << script;
    return testing_support::RunBinary(
        PADSHELF_BINARY, {"--headless", network, "--data-dir", (dir_ / "data").string(), "--config-url",
                          server_.Url("/config.json"), "--script", file.string()});
  }

  fs::path dir_;
  int runs_ = 0;
  support::LocalHttpServer server_;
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

}  // namespace
