// The discover views in the real scene: the catalogue pop-up's view buttons, an entry's star, the
// NEW badge after a start that brought a record, the views' translated titles and the search bar in
// their place, an entry unstarred inside Favourites, and the views with the search and the jump by
// letter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "catalogue/AppGame.h"
#include "catalogue/AppGamesBuilder.h"
#include "catalogue/AppManager.h"
#include "discover/CatalogueSearch.h"
#include "discover/EntryMarks.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/SceneHarness.h"

using testing::ElementsAre;

namespace {

const std::string kPopup = "/Canvas/popupAppGames";
const std::string kViews = kPopup + "/popupAppGamesContent/Vistas/";
const std::string kTitles = kPopup + "/popupAppGamesHeader/DiscoverTitles/";
const std::string kBar = kPopup + "/popupAppGamesHeader/SearchBar";
const std::string kLetter = kPopup + "/popupAppGamesContent/Search/LetterBadge";

// Builds one comma-separated record of the catalogue. Only the id and the name vary: Line("g1",
// "Delta") starts with "g1,Delta,com.example.g1" and ends with the same six fields as every other
// line. A name with a comma in it would shift the fields after it.
std::string Line(const std::string& id, const std::string& name) {
  return id + "," + name + ",com.example." + id + ",https://play.example/" + id + ",icons/" + id +
         ".png,Acción,PEGI_3,4.5,FREE,JUEGO,FALSE";
}

class DiscoverSceneTest : public ::testing::Test {
 protected:
  // The other two lists are empty, so every entry comes from the games passed in. A second call
  // within a test acts as a restart: the app is launched again while h.prefs keeps what the first
  // run stored, such as favourites.
  void OpenCatalogue(const std::string& games) {
    h.LaunchToMenu({{"listaAppsNew", games}, {"listaVrNew", ""}, {"listaEmulatorsNew", ""}});
    ASSERT_TRUE(h.Press("/Canvas/pantallaMenu/MenuCatalogue"));
    h.Frames(3);
  }
  // Includes entries that a search has hidden; ShownNames filters those out. The pointers are
  // fetched again at each call because a view change can replace the entries.
  std::vector<padshelf::AppGame*> Entries() { return h.world().FindComponents<padshelf::AppGame>(); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (auto* e : Entries()) names.push_back(e->game_name);
    return names;
  }
  // Takes the first entry with exactly this name, hidden or not, so the names within a test must
  // differ. An unknown name records a failure and gives an empty path, and the test goes on.
  std::string PathOf(const std::string& name, const std::string& below) {
    for (auto* e : Entries())
      if (e->game_name == name) return h.world().PathOf(e->gameObject()) + below;
    ADD_FAILURE() << "no entry " << name;
    return {};
  }

  std::vector<std::string> ShownNames() {
    std::vector<std::string> names;
    for (auto* e : Entries())
      if (e->gameObject().activeInHierarchy()) names.push_back(e->game_name);
    return names;
  }
  // A start with these favourites (stored identifiers, one a line) and the Favourites view opened.
  void OpenFavourites(const std::string& games, const std::string& favourites) {
    // The favourites must be in the store before the launch, so that the start reads them.
    h.prefs.SetString("padshelf.favourites", favourites);
    OpenCatalogue(games);
    ASSERT_TRUE(h.Press(kViews + "VistaFavoritos"));
    h.Frames(2);
  }
  // Dereferences the component without a check, so the catalogue must be open.
  padshelf::CatalogueSearch& Search() {
    return *h.Get<padshelf::CatalogueSearch>(kPopup + "/popupAppGamesContent/Search");
  }
  std::string Text(const std::string& path) { return h.Get<engine::Text>(path)->text; }
  // Asks the manager for its current list at each call, so the path is right after a view change
  // too.
  std::string List() { return h.world().PathOf(*h.Get<padshelf::AppManager>(kPopup)->plantillaMuestra); }
  void Shoulder(int steps) {
    // The steps are set before the frame runs, since that frame is the one that reads them.
    h.world().input().shoulderSteps = steps;
    h.Frames(1);
  }

  padshelf_test::SceneHarness h;
};

// Delta g1, Alpha g2, Bravo g3, Charlie g4, Echo g5.
const std::string kFive = Line("g1", "Delta") + "\n" + Line("g2", "Alpha") + "\n" + Line("g3", "Bravo") +
                          "\n" + Line("g4", "Charlie") + "\n" + Line("g5", "Echo");

// The first start makes g1 and g2 known and shows no badge. The second brings g3 as well, so only
// Echo counts as new. Names are expected in name order, although the records are given with Delta
// first.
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
  // Names also lists hidden entries, so this shows that the view holds Delta alone rather than
  // hiding the rest.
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
  // A badge needs a record that an earlier start did not have, hence the two starts: Echo is new
  // only in the second.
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

// The bar stays while the keyboard is up or a query is left. Closing the keyboard with "al" typed
// therefore keeps it, and clearing the query afterwards brings the title back.
TEST_F(DiscoverSceneTest, TheSearchBarTakesTheViewTitlesPlaceUntilTheSearchCloses) {
  OpenFavourites(kFive, "g2");
  ASSERT_TRUE(h.Shown(kTitles + "Favourites"));
  ASSERT_TRUE(h.Press(kPopup + "/popupAppGamesHeader/SearchButton"));
  h.Frames(1);
  EXPECT_TRUE(h.Shown(kBar));
  EXPECT_FALSE(h.Shown(kTitles + "Favourites"));
  Search().TypeText("al");
  Search().CloseKeyboard();
  h.Frames(2);
  EXPECT_TRUE(h.Shown(kBar)) << "a query keeps the bar";
  EXPECT_FALSE(h.Shown(kTitles + "Favourites"));
  ASSERT_TRUE(h.Press(kBar + "/Clear"));
  h.Frames(2);
  EXPECT_FALSE(h.Shown(kBar));
  EXPECT_TRUE(h.Shown(kTitles + "Favourites"));
}

TEST_F(DiscoverSceneTest, AnEntryUnstarredInFavouritesLeavesTheListAtOnceAndTheOthersStay) {
  OpenFavourites(kFive, "g2\ng4\ng5");
  ASSERT_THAT(ShownNames(), ElementsAre("Alpha", "Charlie", "Echo"));
  // Kept to show that the list's own count label does not change when an entry leaves.
  const std::string count = Text(List() + "/Filtros/Contador");
  engine::GameObject* charlie = h.Object(PathOf("Charlie", ""));

  // The pad's secondary action on the focused entry: it leaves, and the focus goes to the next one.
  h.world().input().secondaryDown = true;
  // The action names its target itself, so no focus has to be moved to Charlie first.
  h.world().input().secondaryTarget = charlie;
  h.Frames(1);
  EXPECT_THAT(ShownNames(), ElementsAre("Alpha", "Echo"));
  // Of Alpha, Charlie and Echo the middle one leaves, so the next one is Echo, not Alpha.
  EXPECT_EQ(h.world().PathOf(*h.world().focusRequest()), PathOf("Echo", ""));
  EXPECT_EQ(h.prefs.GetString("padshelf.favourites"), "g2\ng5");
  EXPECT_EQ(Text(List() + "/Filtros/Contador"), count) << "the count label follows its own rule";

  // The star by pointer on the last ones: the list's empty panel.
  ASSERT_TRUE(h.Press(PathOf("Alpha", "/Contenido/Star")));
  // No frame runs between the two presses, so both removals have to work within the same frame.
  ASSERT_TRUE(h.Press(PathOf("Echo", "/Contenido/Star")));
  h.Frames(1);
  EXPECT_THAT(ShownNames(), ElementsAre());
  EXPECT_TRUE(h.Shown(List() + "/PanelError"));
}

TEST_F(DiscoverSceneTest, SearchInsideFavouritesCountsTheEntriesLeftAfterAnUnstar) {
  OpenFavourites(kFive, "g1\ng2\ng4");
  Search().TypeText("l");  // Alpha, Charlie, Delta
  h.Frames(1);
  // TypeText adds to the query, so this searches for "lt", which only Delta contains. The second
  // number of the count is the size of the view, 3 favourites, and not of the whole catalogue.
  Search().TypeText("t");  // Delta
  h.Frames(1);
  ASSERT_EQ(Text(kBar + "/Count"), "1 / 3");
  Search().Clear();
  Search().TypeText("ha");  // Alpha, Charlie
  h.Frames(1);
  ASSERT_EQ(Text(kBar + "/Count"), "2 / 3");
  ASSERT_TRUE(h.Press(PathOf("Alpha", "/Contenido/Star")));
  h.Frames(1);
  EXPECT_THAT(ShownNames(), ElementsAre("Charlie"));
  // Both numbers drop when Alpha is unstarred: Charlie is the one match left, out of Charlie and
  // Delta.
  EXPECT_EQ(Text(kBar + "/Count"), "1 / 2");
  Search().Clear();
  h.Frames(1);
  EXPECT_THAT(ShownNames(), ElementsAre("Charlie", "Delta"));

  // The only match unstarred: nothing shown, but the list is not empty, so no empty panel.
  Search().TypeText("delta");
  h.Frames(1);
  ASSERT_TRUE(h.Press(PathOf("Delta", "/Contenido/Star")));
  h.Frames(1);
  // Charlie is still a favourite but does not match, which gives 0 of 1. The empty panel depends
  // on the second number, not on the first.
  EXPECT_EQ(Text(kBar + "/Count"), "0 / 1");
  EXPECT_FALSE(h.Shown(List() + "/PanelError"));
  Search().Clear();
  h.Frames(1);
  EXPECT_THAT(ShownNames(), ElementsAre("Charlie"));
  EXPECT_FALSE(h.Shown(List() + "/PanelError"));
}

TEST_F(DiscoverSceneTest, ShouldersJumpByLetterInFavouritesByNameButPageTheRecentlyOpenedList) {
  OpenFavourites(kFive, "g2\ng4\ng5");
  // From Alpha one step goes to the next first letter in the list, C for Charlie; there is no B
  // because Bravo is not a favourite.
  Shoulder(1);
  EXPECT_TRUE(h.Shown(kLetter));
  EXPECT_EQ(Text(kLetter + "/Letter"), "C");

  // Opened last first: Echo, Alpha, Charlie; not in name order, so the shoulders are not taken.
  for (const char* name : {"Charlie", "Alpha", "Echo"}) {
    // Opened in the order Charlie, Alpha, Echo, so that the list, last opened first, is neither in
    // name order nor in catalogue order.
    for (auto* e : Entries())
      if (e->game_name == name) e->AbrirUrl();
    h.Wait(0.7f);
  }
  ASSERT_TRUE(h.Press(kViews + "VistaRecientes"));
  h.Frames(2);
  ASSERT_THAT(ShownNames(), ElementsAre("Echo", "Alpha", "Charlie"));
  h.Wait(1);
  // With the claim given up, the shoulder step below is no longer taken as a jump by letter, so no
  // letter badge appears.
  EXPECT_FALSE(h.world().IsInputClaimed(engine::InputClaim::Shoulders));
  Shoulder(1);
  EXPECT_FALSE(h.Shown(kLetter));
}

TEST_F(DiscoverSceneTest, EntriesHiddenByTheSearchFromTheirBuildShowTheirBadgeAndStarWhenCleared) {
  OpenCatalogue(Line("g1", "Delta"));
  // g2 is made a favourite before the catalogue first has it, so Alpha arrives both new and
  // starred, while Echo is only new.
  h.prefs.SetString("padshelf.favourites", "g2");
  OpenCatalogue(Line("g1", "Delta") + "\n" + Line("g2", "Alpha") + "\n" + Line("g3", "Echo"));
  ASSERT_TRUE(h.Press(kPopup + "/popupAppGamesHeader/SearchButton"));
  Search().TypeText("delta");
  Search().CloseKeyboard();
  // Neither new entry contains "delta", so both are built hidden. Their marks must still be right
  // when the cleared search shows them for the first time.
  ASSERT_TRUE(h.Press(kViews + "VistaNuevos"));  // a new build under the query: both new ones hidden
  h.Frames(2);
  ASSERT_THAT(ShownNames(), ElementsAre());
  Search().Clear();
  h.Frames(2);
  ASSERT_THAT(ShownNames(), ElementsAre("Alpha", "Echo"));
  EXPECT_TRUE(h.Shown(PathOf("Alpha", "/Contenido/NewBadge")));
  EXPECT_TRUE(h.Shown(PathOf("Echo", "/Contenido/NewBadge")));
  auto* alpha = h.Get<padshelf::EntryMarks>(PathOf("Alpha", ""));
  ASSERT_NE(alpha, nullptr);
  EXPECT_TRUE(h.Shown(PathOf("Alpha", "/Contenido/Star")));
  EXPECT_EQ(alpha->star->color, alpha->favouriteColor);
  // Compared with Alpha's colours: a star left at one default colour could not pass both this
  // check and the one above.
  EXPECT_EQ(h.Get<padshelf::EntryMarks>(PathOf("Echo", ""))->star->color, alpha->otherColor);
}

}  // namespace
