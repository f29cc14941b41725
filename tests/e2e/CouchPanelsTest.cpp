// The real binary's visible choices, link notices, coin labels and empty panels, read from the state
// dump: the chosen chip of each catalogue row after each press, an order chosen inside Favourites
// staying there, the toast on opening a link and the clipboard when no opener exists, the balance and
// the joker prices, and each empty list's reason shown in its state and hidden otherwise.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "support/LinkRecordingRun.h"

namespace {

using testing::HasSubstr;

constexpr const char* kPopup = "/Canvas/popupAppGames";
constexpr const char* kContent = "/Canvas/popupAppGames/popupAppGamesContent";
constexpr const char* kList = "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo";

class CouchPanelsTest : public padshelf_test::LinkRecordingRun {
 protected:
  CouchPanelsTest() : LinkRecordingRun("couch-panels") {}

  std::string Dump(int n) const { return (dir_ / ("dump" + std::to_string(n) + ".json")).string(); }
  nlohmann::json ReadDump(int n) const {
    std::ifstream in(Dump(n));
    return nlohmann::json::parse(in);
  }
  // A field of the first component of that type on the object at `path`.
  static nlohmann::json Field(const nlohmann::json& dump, const std::string& path, const std::string& type,
                              const std::string& field) {
    for (const auto& o : dump["objects"])
      if (o["path"] == path)
        for (const auto& c : o["components"])
          if (c["type"] == type) return c["fields"][field];
    return nullptr;
  }
  static bool Shown(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
      if (o["path"] == path) return o["shown"].get<bool>();
    return false;
  }
};

// Each press and the chip each row then shows as chosen (empty: none).
struct ChoiceCase {
  const char* press;
  const char* category;
  const char* order;
  const char* view;
};

TEST_F(CouchPanelsTest, EachRowShowsItsChosenChipAndAnOrderInsideFavouritesStaysThere) {
  const std::string c = kContent;
  const ChoiceCase cases[] = {
      {"Categorias/CategoriaAction", "CategoriaAction", "OrdenPorNombreAZ", ""},
      {"Ordenes/OrdenPorNombreZA", "CategoriaTodos", "OrdenPorNombreZA", ""},
      {"Categorias/CategoriaTodosVR", "CategoriaTodosVR", "OrdenPorNombreZA", ""},
      {"Vistas/VistaFavoritos", "", "OrdenPorNombreZA", "VistaFavoritos"},
      {"Ordenes/OrdenPorNombreAZ", "", "OrdenPorNombreAZ", "VistaFavoritos"},
      {"Vistas/VistaRecientes", "", "", "VistaRecientes"},
      {"Ordenes/Desordena", "", "Desordena", "VistaRecientes"},
      {"Categorias/CategoriaRacing", "CategoriaRacing", "Desordena", ""},
  };
  // Two favourites marked in the A-Z list first.
  std::string script = std::string(kFirstStartToCatalogue) + "press " + kList +
                       "/Vista/Juegos/EntradaCatalogo/Contenido/Star\npress " + kList +
                       "/Vista/Juegos/EntradaCatalogo[1]/Contenido/Star\nframes 2\n";
  int n = 0;
  for (const ChoiceCase& row : cases) {
    script += "press " + c + "/" + row.press + "\nwait 2\ndump " + Dump(n++) + "\n";
    if (std::string(row.press) == "Ordenes/OrdenPorNombreAZ") {
      // Still the two favourites, now A-Z, under the Favourites title.
      script +=
          "expect count AppGame 2\nexpect order AppGame.game_name \"Ace Court Tennis\" \"Beat Drummer\"\n"
          "expect shown " +
          std::string(kPopup) + "/popupAppGamesHeader/DiscoverTitles/Favourites\n";
    }
  }
  // The free filter, unlocked by a watched video, is then the chosen price filter.
  auto run =
      Run(script + "press " + kList + "/Filtros/FiltroTodos\nframes 2\ndump " + Dump(n) + "\npress " + kList +
          "/Filtros/FiltroGratis\nframes 2\npress /Canvas/popupReward/popupRewardPanel/RewardWatch\n"
          "until shown /AdOverlay/Rewarded 2\nwait 5.5\nframes 2\ndump " +
          Dump(n + 1) + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].press);
    const nlohmann::json dump = ReadDump(i);
    EXPECT_EQ(Field(dump, c + "/Categorias", "ChoiceMarks", "chosen"), cases[i].category);
    EXPECT_EQ(Field(dump, c + "/Ordenes", "ChoiceMarks", "chosen"), cases[i].order);
    EXPECT_EQ(Field(dump, c + "/Vistas", "ChoiceMarks", "chosen"), cases[i].view);
    // The chosen chip alone takes the primary look.
    if (*cases[i].category) {
      EXPECT_EQ(Field(dump, c + "/Categorias/" + cases[i].category, "Image", "sprite"), "button_primary");
      EXPECT_EQ(Field(dump, c + "/Categorias/CategoriaCasual", "Image", "sprite"), "button_secondary");
    }
  }
  // The price filter row starts on "All", in each fresh list.
  EXPECT_EQ(Field(ReadDump(n), std::string(kList) + "/Filtros", "ChoiceMarks", "chosen"), "FiltroTodos");
  const nlohmann::json free = ReadDump(n + 1);
  EXPECT_EQ(Field(free, std::string(kList) + "/Filtros", "ChoiceMarks", "chosen"), "FiltroGratis");
  EXPECT_EQ(Field(free, std::string(kList) + "/Filtros/FiltroGratis", "Image", "sprite"), "button_primary");
  EXPECT_EQ(Field(free, std::string(kList) + "/Filtros/FiltroTodos", "Image", "sprite"), "button_secondary");
}

TEST_F(CouchPanelsTest, OpeningAStorePageShowsTheToastAndNoOpenerPutsTheLinkOnTheClipboard) {
  const std::string opening = "/LinkToast/Opening";
  const std::string failed = "/LinkToast/NoOpener";
  const std::string open = std::string(kFirstStartToCatalogue) + "press " + kList +
                           "/Vista/Juegos/EntradaCatalogo\nwait 0.7\nframes 2\n";
  auto run = Run(open + "expect shown " + opening + "\nexpect hidden " + failed + "\nwait 4\nexpect hidden " +
                 opening + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(Opened(), HasSubstr("com.padshelfsample.acecourttennis"));

  // No opener on the PATH: the message, the link, and the link on the clipboard.
  const std::filesystem::path empty = dir_ / "empty-bin";
  std::filesystem::create_directories(empty);
  const std::filesystem::path file = dir_ / "no-opener.script";
  const std::string link = "https://play.google.com/store/apps/details?id=com.padshelfsample.acecourttennis";
  std::ofstream(file) << open << "expect shown " << failed << "/NoOpenerLine\nexpect shown " << failed
                      << "/ClipboardLine\nexpect hidden " << failed << "/NoClipboardLine\nexpect hidden "
                      << opening << "\nexpect text " << failed << "/LinkLine \"" << link
                      << "\"\nexpect log \"the link is on the clipboard\"\n";
  auto none = padshelf_test::RunBinary(
      PADSHELF_BINARY,
      {"--headless", "--online", "--data-dir", (dir_ / "data2").string(), "--script", file.string()},
      {"PATH=" + empty.string()});
  ASSERT_EQ(none.status, 0) << none.output;
}

TEST_F(CouchPanelsTest, TheMenuAndTheShopShowTheBalanceAndEachJokerItsPrice) {
  const std::string shop = "/Canvas/popupShop/ShopPanel";
  auto run = Run(R"(until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
frames 1
expect text /Canvas/pantallaMenu/MenuTop/MenuCoins/Amount "300"
press /Canvas/pantallaMenu/MenuTop/MenuShop
frames 2
expect text )" + shop +
                 R"(/ShopBalance/Amount "300"
expect text )" + shop +
                 R"(/JokerTime/JokerTimeRedeem/Price/Amount "50"
expect text )" + shop +
                 R"(/JokerRemove/JokerRemoveRedeem/Price/Amount "80"
expect text )" + shop +
                 R"(/JokerShow/JokerShowRedeem/Price/Amount "50"
# A redemption spends the price: both labels follow.
press )" + shop + R"(/JokerRemove/JokerRemoveRedeem
frames 2
expect text )" + shop +
                 R"(/ShopBalance/Amount "220"
expect text /Canvas/pantallaMenu/MenuTop/MenuCoins/Amount "220"
)");
  ASSERT_EQ(run.status, 0) << run.output;
}

// Each empty list's reason line, in its state; hidden in the others.
TEST_F(CouchPanelsTest, EmptyListsSayWhyAndTheReasonsHideOtherwise) {
  const std::string why = std::string(kList) + "/PanelError/";
  const std::string c = kContent;
  auto run =
      Run(std::string(kFirstStartToCatalogue) + "wait 1\nexpect hidden " + why + "\nexpect hidden " + why +
          "WhySearch\n"
          // A query that matches nothing.
          "press " +
          kPopup +
          "/popupAppGamesHeader/SearchButton\nframes 2\ntype \"qqqq\"\nwait 2\n"
          "expect count AppGame 0\nexpect shown " +
          why +
          "WhySearch\nkey back\nframes 2\n"
          "press " +
          kPopup +
          "/popupAppGamesHeader/SearchBar/Clear\nframes 2\n"
          // The three views with nothing in them.
          "press " +
          c + "/Vistas/VistaFavoritos\nwait 2\nexpect shown " + why +
          "WhyFavourites\n"
          "expect hidden " +
          why +
          "WhySearch\n"
          "press " +
          c + "/Vistas/VistaRecientes\nwait 2\nexpect shown " + why +
          "WhyRecent\n"
          "expect hidden " +
          why +
          "WhyFavourites\n"
          // A list with entries: no reason.
          "press " +
          c + "/Categorias/CategoriaAction\nwait 2\nexpect hidden " + why +
          "\n"
          "expect hidden " +
          why +
          "WhyRecent\n"
          // The video list has its entries.
          "key back\nframes 2\npress /Canvas/pantallaMenu/MenuVideos\nwait 2\n"
          "expect hidden /Canvas/popupListaVideos/popupListaVideosContent/ZonaLista/PosLista/"
          "ListaVideos/PanelVacio\n");
  ASSERT_EQ(run.status, 0) << run.output;
}

TEST_F(CouchPanelsTest, AFirstStartOfflineSaysThereIsNoCatalogueAndAnEmptyVideoListSaysWhy) {
  const std::filesystem::path file = dir_ / "offline.script";
  std::ofstream(file) << R"(until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
press /Canvas/pantallaMenu/MenuCatalogue
wait 3
expect count AppGame 0
expect shown )" << kList
                      << R"(/PanelError/WhyOffline
)";
  auto run = padshelf_test::RunBinary(
      PADSHELF_BINARY,
      {"--headless", "--offline", "--data-dir", (dir_ / "offline").string(), "--script", file.string()}, {});
  ASSERT_EQ(run.status, 0) << run.output;

  // A configuration without gamepad videos: the list says why instead of a blank area.
  nlohmann::json config;
  std::ifstream(std::string(PADSHELF_SOURCE_DIR) + "/assets/sample/config.json") >> config;
  config["entries"]["listaVideosGamepad"] = "";
  const std::filesystem::path configFile = dir_ / "no-videos.json";
  std::ofstream(configFile) << config.dump();
  const std::string panel =
      "/Canvas/popupListaVideos/popupListaVideosContent/ZonaLista/PosLista/ListaVideos/PanelVacio";
  const std::filesystem::path videos = dir_ / "videos.script";
  std::ofstream(videos) << R"(until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
press /Canvas/pantallaMenu/MenuVideos
wait 1
expect hidden )" << panel
                        << R"(
wait 2
expect count JPT_AbrirYoutube 0
expect shown )" << panel << R"(
)";
  auto empty =
      padshelf_test::RunBinary(PADSHELF_BINARY,
                               {"--headless", "--online", "--data-dir", (dir_ / "videos").string(),
                                "--config-url", "file://" + configFile.string(), "--script", videos.string()},
                               {});
  ASSERT_EQ(empty.status, 0) << empty.output;
}

}  // namespace
