// The real list and entry templates (assets/prefabs): they load, and a list opened from them builds
// its entries, shows only the ones on screen, wires the filter buttons and fills the badges.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/SceneLoader.h"
#include "support/CatalogueWorld.h"

using padshelf::AppGame;
using padshelf::AppGamesBuilder;
using padshelf_test::Record;
using testing::ElementsAre;

namespace {

// Uses the shared catalogue world with the list template loaded from the asset folder, so the
// tests depend on the names, components and layout stored in those assets.
class CataloguePrefabTest : public testing::Test, public padshelf_test::CatalogueWorld {
 protected:
  CataloguePrefabTest() : assets(engine::Assets::Settings::UnderRoot(PADSHELF_SOURCE_DIR "/assets")) {}

  // The asset service is provided before the template is loaded, and the template is set before
  // the pop-up is made. A failed load ends the set-up with the loader's message, and GoogleTest
  // then skips the test body.
  void SetUp() override {
    Build();
    world->Provide<engine::Assets>(&assets);
    auto list = engine::LoadPrefab(*world, assets, "ListaCatalogo");
    ASSERT_TRUE(list) << list.error().message;
    listTemplate = *list;
    MakePopup();
    // Twenty records named "Juego 100" to "Juego 119": with equal digit counts, text order equals
    // numeric order. Even indexes are FREE and odd ones PAY, giving ten of each.
    for (int i = 0; i < 20; ++i)
      holder->botonesContenido.push_back(Record(std::to_string(i), "Juego " + std::to_string(100 + i),
                                                "Acción", "JUEGO", i % 2 ? "PAY" : "FREE", "PEGI_12"));
  }
  // An error logged while loading or running fails the test, even if its own expectations hold.
  void TearDown() override {
    for (const auto& line : engine::Log::Lines())
      if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "error logged: " << line.text;
  }
  std::vector<AppGame*> Entries() const {
    return ListBuilder()->gameObject().GetComponentsInChildren<AppGame>(true);
  }

  engine::Assets assets;
};

TEST_F(CataloguePrefabTest, AListFromTheTemplateShowsOnlyTheEntriesOnScreen) {
  manager->OrdenPorNombreAZ();
  AppGamesBuilder* builder = OpenList();
  ASSERT_NE(builder, nullptr);
  Frames(2);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 20u);
  EXPECT_EQ(entries.front()->game_name, "Juego 100");
  // For each entry the hidden objects and the button must agree with enPantalla, and the count
  // shows that only part of the list is on.
  int on = 0;
  for (AppGame* e : entries) {
    const bool shown = e->objetosOcultar[0]->activeSelf();
    EXPECT_EQ(shown, e->enPantalla);
    EXPECT_EQ(e->GetComponent<engine::Button>()->enabled(), e->enPantalla);
    on += shown ? 1 : 0;
  }
  // The bounds are loose so that the exact number of visible rows may change with the layout.
  EXPECT_GT(on, 3);
  EXPECT_LT(on, 20);  // the rest lie below the screen
  EXPECT_EQ(entries.front()->objetoPegi->GetComponent<engine::Image>()->sprite->name, "catalogue_pegi_12");
  EXPECT_EQ(entries.front()->cateText->text, "Action");
  EXPECT_EQ(builder->textNumeroMoreGames->text, "20");
  EXPECT_FLOAT_EQ(builder->altoCelda, 120);
  Seconds(2);
  EXPECT_FALSE(builder->panelLoading->activeSelf());
  EXPECT_FALSE(builder->panelError->activeSelf());
  EXPECT_EQ(builder->numeroJuegosActivos, 20);
}

TEST_F(CataloguePrefabTest, FilterButtonsAreKeyedPerViewAndFilterThroughTheirUnlockAction) {
  manager->CategoriaAction();
  AppGamesBuilder* builder = OpenList();
  ASSERT_EQ(builder->botonesFiltro.size(), 3u);
  std::vector<std::string> keys;
  for (auto& b : builder->botonesFiltro)
    keys.push_back(b->GetComponent<padshelf::BotonReward>()->keyRewardBoton);
  // A key joins the filter's name and the view's category, so each view has its own stored unlock
  // state.
  EXPECT_THAT(keys, ElementsAre("FiltroTodos_Action", "FiltroGratis_Action", "FiltroPago_Action"));
  // The fallback of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(prefs.GetInt("FiltroGratis_Action", -1), 0);  // a video for each use
  EXPECT_EQ(prefs.GetInt("FiltroTodos_Action", -1), 1);

  // What a watched video runs: the button's unlock action.
  builder->botonesFiltro[1]->GetComponent<padshelf::BotonReward>()->AccionBotonDesbloqueado.Invoke();
  Seconds(2);
  // Half of the twenty records are FREE.
  EXPECT_EQ(builder->numeroJuegosActivos, 10);
  EXPECT_TRUE(builder->botonesFiltro[0]->Press());  // all again, no video needed
  Seconds(2);
  EXPECT_EQ(builder->numeroJuegosActivos, 20);
}

}  // namespace
