// The real binary browsing the bundled sample catalogue: orders and categories, a filter unlocked by a
// watched video, the language switch, and an entry pressed offline and online.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/LinkRecordingRun.h"

namespace {

using testing::HasSubstr;

// Parent of both the filter buttons and the list entries that the scripts press.
constexpr const char* kList = "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo";

class CatalogueTest : public padshelf_test::LinkRecordingRun {
 protected:
  CatalogueTest() : LinkRecordingRun("catalogue") {}
};

// Uses two runs because output is examined only after a run ends: the first stops before the link
// delay has passed, the second just after it.
TEST_F(CatalogueTest, BrowseFilterTranslateAndOpenAnEntry) {
  const std::string list = kList;
  const std::string popup = "/Canvas/popupAppGames/popupAppGamesContent";
  // The raw string is closed and reopened around each object path, so a path must join its `press`
  // or `expect text` without a line break. The counts narrow step by step: 45 games, 5 in the
  // action category, then 3 once the free filter drops "Shadow Circuit" and "Iron Fist Arena"
  // while the Z to A order holds.
  auto run = Run(std::string(kFirstStartToCatalogue) + R"(expect count AppGame 45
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
  // Searches the whole output, so the earlier offline press must not have opened a link either.
  EXPECT_THAT(run.output, testing::Not(HasSubstr("device: opening")));  // not yet at 0.5 s

  // Waits 0.7 s after the press, 0.1 s past the 0.6 s delay, so the link has had time to open.
  auto later = Run(std::string(kLaterStartToCatalogue) + R"(press )" + popup + R"(/Ordenes/OrdenPorNombreZA
wait 2
press )" + list + R"(/Vista/Juegos/EntradaCatalogo
wait 0.7
)");
  ASSERT_EQ(later.status, 0) << later.output;
  // Matches only the common start of the sample store links, so the check does not depend on which
  // sample entry was pressed.
  EXPECT_THAT(Opened(), HasSubstr("https://play.google.com/store/apps/details?id=com.padshelfsample."));
}

}  // namespace
