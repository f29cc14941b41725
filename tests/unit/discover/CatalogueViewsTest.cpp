// The discover views on the real list and entry templates: which entries each view lists and in
// which order, the star (pressed or through the pad's secondary action) and the NEW badge on an
// entry, the views' titles, and the pop-up's own views left as they were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "discover/EntryMarks.h"
#include "engine/ui/Image.h"
#include "support/DiscoverWorld.h"

using padshelf::AppGame;
using padshelf::EntryMarks;
using padshelf_test::ListLine;
using testing::ElementsAre;

namespace {

// Games, a VR app and an emulator, names out of order.
const std::string kCatalogue = ListLine("g1", "Delta") + "\n" + ListLine("g2", "Alpha") + "\n" +
                               ListLine("v1", "Charlie VR", "VR") + "\n" +
                               ListLine("e1", "Bravo Emu", "EMULATOR") + "\n" + ListLine("g3", "Echo");

class CatalogueViewsTest : public testing::Test, public padshelf_test::DiscoverWorld {
 protected:
  void SetUp() override {
    Start(ListLine("g1", "Delta"));  // the last visit knew only g1
    Start(kCatalogue);
    MakeViews();
  }
  void TearDown() override {
    for (const auto& line : engine::Log::Lines())
      if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "error logged: " << line.text;
  }

  AppGame* Entry(const std::string& name) const {
    for (auto* e : ListBuilder()->gameObject().GetComponentsInChildren<AppGame>(true))
      if (e->game_name == name) return e;
    ADD_FAILURE() << "no entry " << name;
    return nullptr;
  }
  engine::GameObject* StarOf(AppGame* e) const {
    return e->gameObject().FindChild("Contenido")->FindChild("Star");
  }
  bool BadgeShown(const std::string& name) const {
    return Entry(name)->gameObject().FindChild("Contenido")->FindChild("NewBadge")->activeSelf();
  }
  void OpenStorePage(const std::string& name) {
    Entry(name)->AbrirUrl();
    Seconds(0.7f);
  }
  std::vector<bool> TitlesShown() const {
    return {views->favouritesTitle->activeSelf(), views->recentTitle->activeSelf(),
            views->newTitle->activeSelf()};
  }
};

TEST_F(CatalogueViewsTest, FavouritesListsMarkedEntriesOfEveryKindInTheCurrentOrder) {
  manager->CategoriaTodos();
  OpenList();
  Frames(1);
  // The star by pointer on a game; the pad's secondary action on the others' focused buttons (the
  // VR app and the emulator are not in the games view, so they are marked directly).
  ASSERT_TRUE(StarOf(Entry("Delta"))->GetComponent<engine::Button>()->Press());
  world->input().secondaryDown = true;
  world->input().secondaryTarget = &Entry("Echo")->gameObject();
  Frames(1);
  marks->ToggleFavourite("v1");
  marks->ToggleFavourite("e1");
  EXPECT_EQ(StarOf(Entry("Delta"))->GetComponent<engine::Image>()->color,
            Entry("Delta")->GetComponent<EntryMarks>()->favouriteColor);

  manager->OrdenPorNombreZA();
  views->ShowFavourites();
  Frames(1);
  EXPECT_THAT(ShownNames(), ElementsAre("Echo", "Delta", "Charlie VR", "Bravo Emu"));
  EXPECT_THAT(TitlesShown(), ElementsAre(true, false, false));

  // The pop-up's own views are as before: a category shows its kind only, and the title goes.
  manager->Reinicia();
  manager->OrdenPorNombreAZ();
  manager->InstanciaPlantilla();
  Frames(1);
  EXPECT_THAT(ShownNames(), ElementsAre("Alpha", "Delta", "Echo"));
  EXPECT_EQ(templateBuilder->recordView.get(), nullptr);
  EXPECT_THAT(TitlesShown(), ElementsAre(false, false, false));
}

TEST_F(CatalogueViewsTest, RecentlyOpenedListsOpenedStorePagesNewestFirstWhateverTheOrder) {
  manager->OrdenPorNombreAZ();
  OpenList();
  OpenStorePage("Echo");
  OpenStorePage("Alpha");
  OpenStorePage("Echo");
  SetOnline(false);
  OpenStorePage("Delta");  // offline: the no-connection pop-up, no store page
  SetOnline(true);

  for (auto orden : {padshelf::TIPO_ORDEN::NOMBRE_AZ, padshelf::TIPO_ORDEN::NINGUNO}) {
    manager->ordenTipo = orden;
    views->ShowRecentlyOpened();
    Frames(1);
    EXPECT_THAT(ShownNames(), ElementsAre("Echo", "Alpha"));
  }
  EXPECT_THAT(TitlesShown(), ElementsAre(false, true, false));
}

TEST_F(CatalogueViewsTest, NewListsTheArrivalsWithTheirBadgeUntilOpened) {
  manager->OrdenPorNombreAZ();
  views->ShowNew();
  Frames(2);  // the build, then the entries' start
  EXPECT_THAT(ShownNames(), ElementsAre("Alpha", "Bravo Emu", "Charlie VR", "Echo"));
  EXPECT_TRUE(BadgeShown("Alpha"));
  EXPECT_THAT(TitlesShown(), ElementsAre(false, false, true));

  OpenStorePage("Alpha");
  EXPECT_FALSE(BadgeShown("Alpha"));
  views->ShowNew();
  Frames(1);
  EXPECT_THAT(ShownNames(), ElementsAre("Bravo Emu", "Charlie VR", "Echo"));

  manager->CategoriaTodos();
  manager->Reinicia();
  manager->InstanciaPlantilla();
  Frames(2);
  EXPECT_FALSE(BadgeShown("Delta"));  // known at the last visit
  EXPECT_TRUE(BadgeShown("Echo"));
}

}  // namespace
