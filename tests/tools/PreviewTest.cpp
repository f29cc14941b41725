// padshelf-check --preview lists each catalogue view in each sort order exactly as the app's
// builder orders its entries: the sample's records, every view, every order, against a real list.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/CatalogueWorld.h"
#include "tools/padshelf-check/DocumentCheck.h"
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

  std::vector<std::string> Previewed(const std::string& view, const std::string& order) const {
    std::vector<std::string> names;
    for (const auto& v : preview_["catalogue"])
      if (v["view"] == view)
        for (const auto& e : v["orders"][order]) names.push_back(e["game"]);
    return names;
  }

  padshelf::check::CheckResult checked_;
  nlohmann::json preview_;
};

TEST_F(PreviewTest, EveryViewInEverySortedOrderIsTheBuildersOrder) {
  const auto& views = engine::EnumDescOf<TIPO_CATE>();
  const auto& orders = engine::EnumDescOf<TIPO_ORDEN>();
  int compared = 0;
  for (int cate = 0; cate <= 14; ++cate) {
    for (int order = 1; order <= 6; ++order) {
      manager->filtroCate = static_cast<TIPO_CATE>(cate);
      manager->ordenTipo = static_cast<TIPO_ORDEN>(order);
      OpenList();
      const std::string view = *views.NameOf(cate), name = *orders.NameOf(order);
      EXPECT_EQ(Previewed(view, name), ShownNames()) << view << " " << name;
      compared += static_cast<int>(ShownNames().size());
      manager->Reinicia();
      Frames(1);
    }
  }
  EXPECT_GT(compared, 62 * 6);  // some records appear in two views
}

TEST_F(PreviewTest, ShowsTheSurprisesAMakerShouldSee) {
  // Ratings sort as texts: 10 comes first in ascending order.
  EXPECT_EQ(Previewed("Racing", "VALORACION_MENOS_MAS").front(), "Hyperlane GP");
  // A game of "Simulation" is not in the Simulation view but in Others.
  const auto simulation = Previewed("Simulation", "NOMBRE_AZ");
  EXPECT_EQ(std::count(simulation.begin(), simulation.end(), "Sky Freight Pilot"), 0);
  const auto others = Previewed("Others", "NOMBRE_AZ");
  EXPECT_EQ(std::count(others.begin(), others.end(), "Sky Freight Pilot"), 1);
  // Shuffled views show the list order.
  EXPECT_EQ(Previewed("Todos", "NINGUNO").front(), "Neon Rift Runner");
  // Videos by title, the lower-case kind in neither list; more games in list order.
  EXPECT_EQ(preview_["videos"]["GAMEPAD_VIDEO"].size(), 7u);
  EXPECT_EQ(preview_["videos"]["GAMEPAD_VIDEO"][0]["title"], "Best phone clips");
  EXPECT_EQ(preview_["moreGames"].size(), 5u);
}

}  // namespace
