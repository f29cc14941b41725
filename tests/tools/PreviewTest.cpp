// padshelf-check --preview lists each catalogue view in each sort order exactly as the app's
// builder orders its entries: the sample's records, every view, every order, against a real list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/CatalogueWorld.h"
#include "tools/padshelf-check/DocumentCheck.h"
#include "tools/padshelf-check/Names.h"
#include "tools/padshelf-check/Preview.h"

namespace {

using padshelf::TIPO_CATE;
using padshelf::TIPO_ORDEN;

class PreviewTest : public testing::Test, public padshelf_test::CatalogueWorld {
 protected:
  void SetUp() override {
    std::ifstream in(PADSHELF_SOURCE_DIR "/assets/sample/config.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    checked_ = padshelf::check::CheckDocument(s.str(), "config.json", "");
    // The catalogue world sorts with the Spanish collation; the preview is asked for the same.
    preview_ = nlohmann::json::parse(padshelf::check::PreviewJson(checked_, "es"));
    Build();
    holder->botonesContenido = checked_.lists.games;
    MakePopup();
  }

  std::vector<std::string> Previewed(TIPO_CATE view, TIPO_ORDEN order) const {
    std::vector<std::string> names;
    for (const auto& v : preview_["catalogue"])
      if (v["view"] == padshelf::check::ViewTitle(view))
        for (const auto& e : v["orders"][padshelf::check::OrderTitle(order)]) names.push_back(e["game"]);
    return names;
  }

  padshelf::check::CheckResult checked_;
  nlohmann::json preview_;
};

TEST_F(PreviewTest, EveryViewInEverySortedOrderIsTheBuildersOrder) {
  int compared = 0;
  for (int cate = 0; cate <= 14; ++cate) {
    for (int order = 1; order <= 6; ++order) {
      manager->filtroCate = static_cast<TIPO_CATE>(cate);
      manager->ordenTipo = static_cast<TIPO_ORDEN>(order);
      OpenList();
      EXPECT_EQ(Previewed(manager->filtroCate, manager->ordenTipo), ShownNames()) << cate << " " << order;
      compared += static_cast<int>(ShownNames().size());
      manager->Reinicia();
      Frames(1);
    }
  }
  EXPECT_GT(compared, 62 * 6);  // some records appear in two views
}

TEST_F(PreviewTest, ShowsTheSurprisesAMakerShouldSee) {
  // Ratings sort as texts: 10 comes first in ascending order.
  EXPECT_EQ(Previewed(TIPO_CATE::Racing, TIPO_ORDEN::VALORACION_MENOS_MAS).front(), "Hyperlane GP");
  // A game of "Simulation" is not in the Simulation view but in Others.
  const auto simulation = Previewed(TIPO_CATE::Simulation, TIPO_ORDEN::NOMBRE_AZ);
  EXPECT_EQ(std::count(simulation.begin(), simulation.end(), "Sky Freight Pilot"), 0);
  const auto others = Previewed(TIPO_CATE::Others, TIPO_ORDEN::NOMBRE_AZ);
  EXPECT_EQ(std::count(others.begin(), others.end(), "Sky Freight Pilot"), 1);
  // Shuffled views show the list order.
  EXPECT_EQ(Previewed(TIPO_CATE::Todos, TIPO_ORDEN::NINGUNO).front(), "Neon Rift Runner");
  // Videos by title, the lower-case kind in neither list; more games in list order.
  EXPECT_EQ(preview_["videos"]["GAMEPAD_VIDEO"].size(), 7u);
  EXPECT_EQ(preview_["videos"]["GAMEPAD_VIDEO"][0]["title"], "Best phone clips");
  EXPECT_EQ(preview_["moreGames"].size(), 5u);
}

// Seven records of which "ALL GAMES" lists four: the preview names the other three, where the app shows
// each instead and why, and the line the app builds no record from.
std::string Game(int n, const std::string& cate, const std::string& kind) {
  const std::string id = "G" + std::to_string(n);
  return id + ",Game " + std::to_string(n) + ",com.example." + id + ",https://play.example/" + id +
         ",icons/" + id + ".png," + cate + ",PEGI_3,4." + std::to_string(n) + ",FREE," + kind + ",FALSE";
}

struct Dropped {
  const char* list;
  int line;
  const char* id;
  std::vector<std::string> shownIn;
  const char* reason;
};

const Dropped kDropped[] = {
    {"listaAppsNew",
     4,
     "G4",
     {},
     "the kind \"juego\" is none of the kinds the views list (\"JUEGO\", \"VR\", \"EMULATOR\"), so no view "
     "shows it"},
    {"listaAppsNew",
     6,
     "G8",
     {},
     "the kind \"FREE\" is none of the kinds the views list (\"JUEGO\", \"VR\", \"EMULATOR\"), so no view "
     "shows it (a stray comma shifts the record's fields; see the findings)"},
    {"listaVrNew", 1, "G5", {"ALL APPS VR"}, "the kind \"VR\" is listed only in \"ALL APPS VR\""},
    {"listaEmulatorsNew",
     1,
     "G6",
     {"ALL EMULATORS"},
     "the kind \"EMULATOR\" is listed only in \"ALL EMULATORS\""},
};

TEST(PreviewDroppedTest, NamesEveryRecordThatAllGamesLeavesOutAndWhy) {
  const std::string apps =
      Game(1, "Acción", "JUEGO") + "\n" + Game(2, "Accion", "JUEGO") + "\n" + Game(3, "Cartas", "JUEGO") +
      "\n" + Game(4, "Arcade", "juego") + "\nG9,short\n" +
      "G8,Game, eight,com.example.G8,https://play.example/G8,icons/G8.png,Arcade,PEGI_3,4.8,"
      "FREE,JUEGO,FALSE";
  const std::string document =
      nlohmann::json{
          {"entries",
           {{"listaAppsNew", apps},
            {"listaVrNew", Game(5, "Acción", "VR")},
            {"listaEmulatorsNew", Game(6, "Arcade", "EMULATOR") + "\n" + Game(7, "Arcade", "JUEGO")}}}}
          .dump();
  const auto checked = padshelf::check::CheckDocument(document, "config.json", "");
  ASSERT_EQ(checked.lists.games.size(), 8u);
  const auto json = nlohmann::json::parse(padshelf::check::PreviewJson(checked, "en"));
  EXPECT_EQ(json["records"], 8);
  EXPECT_EQ(json["catalogue"][0]["view"], "ALL GAMES");
  EXPECT_EQ(json["catalogue"][0]["entries"], 4);
  ASSERT_EQ(json["notInAllGames"].size(), std::size(kDropped)) << json["notInAllGames"].dump(1);
  const std::string text = padshelf::check::PreviewText(checked, "en");
  EXPECT_THAT(text, testing::HasSubstr("catalogue: 8 records, 4 of them in \"ALL GAMES\""));
  EXPECT_THAT(text, testing::HasSubstr("4 records not in \"ALL GAMES\":\n"));
  for (std::size_t i = 0; i < std::size(kDropped); ++i) {
    const Dropped& d = kDropped[i];
    const auto& m = json["notInAllGames"][i];
    EXPECT_EQ(m["list"], d.list);
    EXPECT_EQ(m["line"], d.line);
    EXPECT_EQ(m["id"], d.id);
    EXPECT_EQ(m["shownIn"], d.shownIn);
    EXPECT_EQ(m["reason"], d.reason);
    EXPECT_THAT(
        text, testing::HasSubstr(std::string(d.list) + " line " + std::to_string(d.line) + ": \"" +
                                 m["game"].get<std::string>() + "\" (\"" + d.id + "\"): " + d.reason + "\n"));
  }
  ASSERT_EQ(json["notBuilt"].size(), 1u);
  EXPECT_EQ(json["notBuilt"][0]["line"], 5);
  EXPECT_THAT(text, testing::HasSubstr(
                        "1 line the app builds no record from:\n  listaAppsNew line 5: the record has 2 "
                        "fields where 11 are needed"));
}

}  // namespace
