// The real padshelf binary against a local server whose remote-configuration document answers only
// after kSlowAnswer: a run on a slow network shows and keeps the catalogue of the run before it, the
// offline start after it still has that catalogue, and a first start waits on the loading screen
// until the values have arrived.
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
using std::chrono::milliseconds;

// Longer than the way from the start to the start-up check (consent, the ad service, the logo), so
// the list parsers are due before the answer comes.
constexpr milliseconds kSlowAnswer{8000};

const std::string kGame =
    "1,Star Pilot,com.a.star,https://play.example/star,,Acción,PEGI_7,4.5,FREE,JUEGO,FALSE";
const std::string kVr = "2,Deep Dive,com.a.dive,https://play.example/dive,,Aventura,PEGI_12,3,PAY,VR,TRUE";

class SlowNetworkTest : public ::testing::Test {
 protected:
  SlowNetworkTest() {
    dir_ = fs::temp_directory_path() / ("padshelf-e2e-slow-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    server_.Get("/config.json", [this](const httplib::Request&, httplib::Response& res) {
      const auto until = std::chrono::steady_clock::now() + milliseconds(delay_.load());
      while (std::chrono::steady_clock::now() < until && !server_.stopping())
        std::this_thread::sleep_for(milliseconds(10));
      res.set_content(R"({"entries": {"listaAppsNew": ")" + kGame + R"(", "listaVrNew": ")" + kVr +
                          R"(", "listaEmulatorsNew": ""}})",
                      "application/json");
    });
    server_.Start();
  }
  ~SlowNetworkTest() override {
    server_.Stop();
    fs::remove_all(dir_);
  }

  testing_support::RunResult Run(const std::string& network, const std::string& script) {
    const fs::path file = dir_ / ("run" + std::to_string(++runs_) + ".script");
    std::ofstream(file) << script;
    return testing_support::RunBinary(
        PADSHELF_BINARY, {"--headless", network, "--data-dir", (dir_ / "data").string(), "--config-url",
                          server_.Url("/config.json"), "--script", file.string()});
  }

  // The catalogue pop-up lists the one game; the stored lists are the published ones.
  static std::string CatalogueShown() {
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

  fs::path dir_;
  int runs_ = 0;
  std::atomic<int> delay_{0};
  support::LocalHttpServer server_;
};

TEST_F(SlowNetworkTest, ASlowRunShowsAndKeepsTheLastRunsCatalogueForTheNextOfflineStart) {
  auto good = Run("--online", R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
expect field GeneraContenido.totalContenido 3
)" + CatalogueShown());
  ASSERT_EQ(good.status, 0) << good.output;

  delay_ = static_cast<int>(kSlowAnswer.count());
  auto slow = Run("--online", R"(
until shown /Canvas/pantallaCargando 20
frames 2
# The parse has run, before this run's values arrived, on the last run's.
expect field GeneraContenido.empieza true
expect field RemoteConfigMain.updateValues false
expect field RemoteConfigMain.listaAppsNew ")" +
                                  kGame +
                                  R"("
until shown /Canvas/pantallaMenu 10
)" + CatalogueShown() + R"(
wait 8
expect field RemoteConfigMain.updateValues true
expect pref listaAppsNew ")" + kGame +
                                  R"("
)");
  ASSERT_EQ(slow.status, 0) << slow.output;

  server_.Stop();
  auto offline = Run("--offline", R"(
until shown /Canvas/pantallaMenu 20
)" + CatalogueShown());
  ASSERT_EQ(offline.status, 0) << offline.output;
}

TEST_F(SlowNetworkTest, AFirstStartShowsTheCatalogueOnceTheValuesHaveArrived) {
  delay_ = static_cast<int>(kSlowAnswer.count());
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
)" + CatalogueShown());
  ASSERT_EQ(first.status, 0) << first.output;
}

}  // namespace
