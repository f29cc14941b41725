// The real binary browsing the bundled sample catalogue: orders and categories, a filter unlocked by a
// watched video, the language switch, and an entry pressed offline and online.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr const char* kList = "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo";

class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest() {
    dir_ = fs::temp_directory_path() / ("padshelf-e2e-catalogue-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    // A stand-in for xdg-open that records the link it is given.
    const fs::path opener = dir_ / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << (dir_ / "opened.txt").string()
                          << "'\n";
    ::chmod(opener.c_str(), 0755);
  }
  ~CatalogueTest() override { fs::remove_all(dir_); }

  padshelf_test::RunResult Run(const std::string& script) {
    const fs::path file = dir_ / "test.script";
    std::ofstream(file) << script;
    const char* path = std::getenv("PATH");
    return padshelf_test::RunBinary(
        PADSHELF_BINARY,
        {"--headless", "--online", "--data-dir", (dir_ / "data").string(), "--script", file.string()},
        {"PATH=" + (dir_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")});
  }

  // The links the opener was given; it runs as a child, so allow it a moment to finish.
  std::string Opened() const {
    for (int i = 0; i < 100; ++i) {
      std::ifstream in(dir_ / "opened.txt");
      if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        if (!text.str().empty()) return text.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }

  fs::path dir_;
};

TEST_F(CatalogueTest, BrowseFilterTranslateAndOpenAnEntry) {
  const std::string list = kList;
  const std::string popup = "/Canvas/popupAppGames/popupAppGamesContent";
  auto run = Run(R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
expect count AppGame 45
# An order command keeps to the games; the category command then keeps the order.
press )" + popup +
                 R"(/Ordenes/OrdenPorNombreZA
wait 2
press )" + popup +
                 R"(/Categorias/CategoriaAction
wait 2
expect order AppGame.game_name "Skyline Commando" "Shadow Circuit" "Pixel Blaster X" "Neon Rift Runner" "Iron Fist Arena"
expect count AppGame 5
# The free filter costs a watched video.
press )" + list + R"(/Filtros/FiltroGratis
frames 2
expect shown IniciandoApp.popupReward
press /Canvas/popupReward/popupRewardPanel/RewardWatch
until shown /AdOverlay/Rewarded 2
wait 5.5
expect hidden IniciandoApp.popupReward
wait 2
expect count AppGame 3
expect order AppGame.game_name "Skyline Commando" "Pixel Blaster X" "Neon Rift Runner"
# The pop-up follows the language chosen in the language pop-up.
press-call IniciandoApp.PopupAbre "/Canvas/popupIdiomas"
press-call IniciandoApp.CambiandoIdioma "Japanese"
frames 2
expect pref IDIOMA Japanese
expect text )" + popup +
                 R"(/Categorias/CategoriaAction "アクション"
# Offline an entry shows the no-connection pop-up; online its store link opens 0.6 s later.
network off
frames 2
press )" + list + R"(/Vista/Juegos/EntradaCatalogo
frames 2
expect shown IniciandoApp.popupSinConexionGame
network on
frames 2
press )" + list + R"(/Vista/Juegos/EntradaCatalogo
wait 0.5
)");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, testing::Not(HasSubstr("device: opening")));  // not yet at 0.5 s

  auto later = Run(R"(
until shown /Canvas/pantallaMenu 20
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
press )" + popup + R"(/Ordenes/OrdenPorNombreZA
wait 2
press )" + list + R"(/Vista/Juegos/EntradaCatalogo
wait 0.7
)");
  ASSERT_EQ(later.status, 0) << later.output;
  EXPECT_THAT(Opened(), HasSubstr("https://play.google.com/store/apps/details?id=com.padshelfsample."));
}

}  // namespace
