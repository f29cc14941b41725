// The discover views in the real scene: the catalogue pop-up's view buttons, an entry's star, the
// NEW badge after a start that brought a record, and the views' translated titles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "catalogue/AppGame.h"
#include "engine/ui/Text.h"
#include "support/SceneHarness.h"

using testing::ElementsAre;

namespace {

const std::string kPopup = "/Canvas/popupAppGames";
const std::string kViews = kPopup + "/popupAppGamesContent/Vistas/";
const std::string kTitles = kPopup + "/popupAppGamesHeader/DiscoverTitles/";

std::string Line(const std::string& id, const std::string& name) {
  return id + "," + name + ",com.example." + id + ",https://play.example/" + id + ",icons/" + id +
         ".png,Acción,PEGI_3,4.5,FREE,JUEGO,FALSE";
}

class DiscoverSceneTest : public ::testing::Test {
 protected:
  void OpenCatalogue(const std::string& games) {
    h.LaunchToMenu({{"listaAppsNew", games}, {"listaVrNew", ""}, {"listaEmulatorsNew", ""}});
    ASSERT_TRUE(h.Press("/Canvas/pantallaMenu/MenuCatalogue"));
    h.Frames(3);
  }
  std::vector<padshelf::AppGame*> Entries() { return h.world().FindComponents<padshelf::AppGame>(); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (auto* e : Entries()) names.push_back(e->game_name);
    return names;
  }
  std::string PathOf(const std::string& name, const std::string& below) {
    for (auto* e : Entries())
      if (e->game_name == name) return h.world().PathOf(e->gameObject()) + below;
    ADD_FAILURE() << "no entry " << name;
    return {};
  }

  padshelf_test::SceneHarness h;
};

TEST_F(DiscoverSceneTest, StarredEntryIsInFavouritesAfterARestartAndANewRecordCarriesItsBadge) {
  OpenCatalogue(Line("g1", "Delta") + "\n" + Line("g2", "Alpha"));
  ASSERT_THAT(Names(), ElementsAre("Alpha", "Delta"));
  EXPECT_FALSE(h.Shown(PathOf("Alpha", "/Contenido/NewBadge")));  // a first start: nothing new
  ASSERT_TRUE(h.Press(PathOf("Delta", "/Contenido/Star")));

  OpenCatalogue(Line("g1", "Delta") + "\n" + Line("g2", "Alpha") + "\n" + Line("g3", "Echo"));
  EXPECT_TRUE(h.Shown(PathOf("Echo", "/Contenido/NewBadge")));
  EXPECT_FALSE(h.Shown(PathOf("Delta", "/Contenido/NewBadge")));

  ASSERT_TRUE(h.Press(kViews + "VistaFavoritos"));
  h.Frames(2);
  EXPECT_THAT(Names(), ElementsAre("Delta"));
  EXPECT_TRUE(h.Shown(kTitles + "Favourites"));

  ASSERT_TRUE(h.Press(kViews + "VistaNuevos"));
  h.Frames(2);
  EXPECT_THAT(Names(), ElementsAre("Echo"));
  EXPECT_TRUE(h.Shown(kTitles + "New"));
  EXPECT_FALSE(h.Shown(kTitles + "Favourites"));
}

TEST_F(DiscoverSceneTest, ViewButtonsTitlesAndBadgeSpeakTheStoredLanguage) {
  h.prefs.SetString("IDIOMA", "Japanese");
  OpenCatalogue(Line("g1", "Delta"));
  OpenCatalogue(Line("g1", "Delta") + "\n" + Line("g3", "Echo"));
  auto text = [&](const std::string& path) { return h.Get<engine::Text>(path + "/Label")->text; };
  EXPECT_EQ(text(kViews + "VistaFavoritos"), "お気に入り");
  EXPECT_EQ(text(kViews + "VistaRecientes"), "最近開いた項目");
  EXPECT_EQ(text(kViews + "VistaNuevos"), "新着");
  EXPECT_EQ(text(PathOf("Echo", "/Contenido/NewBadge")), "新着");
  ASSERT_TRUE(h.Press(kViews + "VistaRecientes"));
  h.Frames(1);
  EXPECT_EQ(text(kTitles + "Recent"), "最近開いた項目");
}

}  // namespace
