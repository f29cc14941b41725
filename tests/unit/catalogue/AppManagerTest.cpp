// The catalogue commands and the list pop-up: what each command records and titles, how the view a
// list shows follows the order of the commands, the list's creation, fit and destruction, the music,
// and the shell's more-games button opening the list through the commands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "localisation/DisplayTexts.h"
#include "support/CaseNames.h"
#include "support/CatalogueWorld.h"

using padshelf::AppManager;
using padshelf::TIPO_CATE;
using padshelf::TIPO_ORDEN;
using padshelf_test::Record;
using testing::ElementsAre;

namespace {

// The CatalogueWorld base supplies the world, the manager, the shell and the holder the cases work
// on. The fixture adds a fixed catalogue of four records and short ways to the label on screen and
// the shell's music source.
class AppManagerTest : public testing::Test, public padshelf_test::CatalogueWorld {
 protected:
  // The holder gets its records before the pop-up is made, so a list opened in a case finds them
  // already there.
  void SetUp() override {
    Build();
    // Holder order (Bravo, Alfa, Delta, Charlie) differs from name order (Alfa, Bravo, Charlie,
    // Delta), so a list that skipped its sort would show. Charlie is an action title marked VR,
    // and the cases below expect it in neither the all-games view nor the Action view.
    holder->botonesContenido = {Record("1", "Bravo", "Acción"), Record("2", "Alfa", "Aventura"),
                                Record("3", "Delta", "Acción"), Record("4", "Charlie", "Acción", "VR")};
    MakePopup();
    Frames(1);  // the title's switcher starts
  }
  // The label holds the text on screen, while the title component holds the text per language.
  // Cases check both, because a command has to reach the label as well as the component.
  engine::Text* TitleLabel() { return manager->tituloPop.get(); }
  engine::AudioSource* Music() { return shell->musicSource.get(); }
};

// One row of the command table. The command is a pointer to member, so a single test body can run
// every row against the same starting state.
struct CommandCase {
  const char* name;
  void (AppManager::*command)();
  TIPO_ORDEN orden;  // the resulting values from Action / VALORACION_MENOS_MAS
  TIPO_CATE cate;
  const char* title;  // nullptr: unchanged
};
// googletest finds this overload by argument-dependent lookup and prints the row's name for a
// failing case instead of its raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class Commands : public AppManagerTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, RecordTheViewAndWriteTheEnglishTitle) {
  const CommandCase& c = GetParam();
  manager->filtroCate = TIPO_CATE::Action;
  manager->ordenTipo = TIPO_ORDEN::VALORACION_MENOS_MAS;
  (manager->*c.command)();
  EXPECT_EQ(manager->ordenTipo, c.orden);
  EXPECT_EQ(manager->filtroCate, c.cate);
  // A row without a title expects the heading the pop-up began with, so Desordena is also checked
  // for not touching it.
  const std::string expected = c.title ? c.title : "GAMES";
  EXPECT_EQ(title->textEng, expected);
  // No frame runs between the command and this check: the command itself must refresh the label,
  // not the switcher's next update.
  EXPECT_EQ(TitleLabel()->text, expected);
}

// The order the test sets before each command. Category rows expect it back unchanged.
constexpr TIPO_ORDEN kKept = TIPO_ORDEN::VALORACION_MENOS_MAS;

INSTANTIATE_TEST_SUITE_P(
    Table, Commands,
    testing::Values(
        CommandCase{"OrdenPorNombreAZ", &AppManager::OrdenPorNombreAZ, TIPO_ORDEN::NOMBRE_AZ,
                    TIPO_CATE::Todos, "GAMES A-Z"},
        CommandCase{"OrdenPorNombreZA", &AppManager::OrdenPorNombreZA, TIPO_ORDEN::NOMBRE_ZA,
                    TIPO_CATE::Todos, "GAMES Z-A"},
        CommandCase{"OrdenPorPegiMenosMas", &AppManager::OrdenPorPegiMenosMas, TIPO_ORDEN::PEGI_MENOS_MAS,
                    TIPO_CATE::Todos, "GAMES PEGI 3-18"},
        CommandCase{"OrdenPorPegiMasMenos", &AppManager::OrdenPorPegiMasMenos, TIPO_ORDEN::PEGI_MAS_MENOS,
                    TIPO_CATE::Todos, "GAMES PEGI 18-3"},
        CommandCase{"OrdenPorValoracionMasMenos", &AppManager::OrdenPorValoracionMasMenos,
                    TIPO_ORDEN::VALORACION_MAS_MENOS, TIPO_CATE::Todos, "VALORATION 5-0"},
        CommandCase{"OrdenPorValoracionMenosMas", &AppManager::OrdenPorValoracionMenosMas,
                    TIPO_ORDEN::VALORACION_MENOS_MAS, TIPO_CATE::Todos, "VALORATION 0-5"},
        CommandCase{"Desordena", &AppManager::Desordena, TIPO_ORDEN::NINGUNO, TIPO_CATE::Action, nullptr},
        CommandCase{"CategoriaTodos", &AppManager::CategoriaTodos, kKept, TIPO_CATE::Todos, "ALL GAMES"},
        CommandCase{"CategoriaTodosVR", &AppManager::CategoriaTodosVR, kKept, TIPO_CATE::TodosVR,
                    "ALL APPS VR"},
        CommandCase{"CategoriaTodosEmulators", &AppManager::CategoriaTodosEmulators, kKept,
                    TIPO_CATE::TodosEmulators, "ALL EMULATORS"},
        CommandCase{"CategoriaAction", &AppManager::CategoriaAction, kKept, TIPO_CATE::Action,
                    "ACTIONS GAMES"},
        CommandCase{"CategoriaAdventure", &AppManager::CategoriaAdventure, kKept, TIPO_CATE::Adventure,
                    "ADVENTURE GAMES"},
        CommandCase{"CategoriaArcade", &AppManager::CategoriaArcade, kKept, TIPO_CATE::Arcade,
                    "ARCADE GAMES"},
        CommandCase{"CategoriaCasual", &AppManager::CategoriaCasual, kKept, TIPO_CATE::Casual,
                    "CASUAL GAMES"},
        CommandCase{"CategoriaRacing", &AppManager::CategoriaRacing, kKept, TIPO_CATE::Racing,
                    "RACING GAMES"},
        CommandCase{"CategoriaRolePlaying", &AppManager::CategoriaRolePlaying, kKept, TIPO_CATE::RolePlaying,
                    "ROLE PLAYING GAMES"},
        CommandCase{"CategoriaSports", &AppManager::CategoriaSports, kKept, TIPO_CATE::Sports,
                    "SPORTS GAMES"},
        CommandCase{"CategoriaStrategy", &AppManager::CategoriaStrategy, kKept, TIPO_CATE::Strategy,
                    "STRATEGY GAMES"},
        CommandCase{"CategoriaOthers", &AppManager::CategoriaOthers, kKept, TIPO_CATE::Others,
                    "OTHERS GAMES"},
        CommandCase{"CategoriaCard", &AppManager::CategoriaCard, kKept, TIPO_CATE::Card, "CARD GAMES"},
        CommandCase{"CategoriaPuzzle", &AppManager::CategoriaPuzzle, kKept, TIPO_CATE::Puzzle,
                    "PUZZLE GAMES"},
        CommandCase{"CategoriaSimulation", &AppManager::CategoriaSimulation, kKept, TIPO_CATE::Simulation,
                    "SIMULATION GAMES"}),
    padshelf_test::CaseNamer());

// Alfa is the telling name: it is an adventure title, so it could not be listed if the earlier
// Action filter had survived the order command.
TEST_F(AppManagerTest, AnOrderCommandReturnsToAllGames) {
  manager->CategoriaAction();
  manager->OrdenPorNombreZA();
  OpenList();
  EXPECT_THAT(ShownNames(), ElementsAre("Delta", "Bravo", "Alfa"));
}

// The same two commands in the opposite order. The holder has Bravo before Delta, so Delta in
// front shows that the Z-A order outlived the category command.
TEST_F(AppManagerTest, ACategoryCommandKeepsTheOrder) {
  manager->OrdenPorNombreZA();
  manager->CategoriaAction();
  OpenList();
  EXPECT_THAT(ShownNames(), ElementsAre("Delta", "Bravo"));
}

TEST_F(AppManagerTest, TheListFillsItsPlaceAndItsBuilderSeesTheViewAtCreation) {
  // Four rect properties get distinct, uneven values, so a list that missed one of them or swapped
  // two would not match its place.
  place->rect().SetAnchorMin({0.1f, 0.2f});
  place->rect().SetAnchorMax({0.9f, 0.8f});
  place->rect().SetAnchoredPosition({5, -7});
  place->rect().SetSizeDelta({-20, -30});
  // The view is chosen before the list is created, because the builder takes order and category
  // while it is being instantiated.
  manager->OrdenPorPegiMasMenos();
  manager->InstanciaPlantilla();
  engine::GameObject* list = manager->plantillaMuestra.get();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->parent(), place);
  EXPECT_EQ(list->rect().anchorMin(), place->rect().anchorMin());
  EXPECT_EQ(list->rect().anchorMax(), place->rect().anchorMax());
  EXPECT_EQ(list->rect().anchoredPosition(), place->rect().anchoredPosition());
  EXPECT_EQ(list->rect().sizeDelta(), place->rect().sizeDelta());
  auto* builder = list->GetComponentInChildren<padshelf::AppGamesBuilder>();
  EXPECT_EQ(builder->ordenTipo, TIPO_ORDEN::PEGI_MAS_MENOS);
  EXPECT_EQ(builder->plantillaContenido.get(), holderObject);
  // The keys were given at the builder's creation, inside the call.
  EXPECT_EQ(builder->botonesFiltro[0]->GetComponent<padshelf::BotonReward>()->keyRewardBoton,
            "FiltroGratis_TodosPegiMasMenos");
}

TEST_F(AppManagerTest, ReiniciaDestroysTheListAtOnceAndTheChoiceStays) {
  manager->OrdenPorNombreAZ();
  manager->CategoriaAction();
  OpenList();
  // This separate Ref follows the object itself. It turns false when the list is destroyed, which
  // a cleared field in the manager alone would not prove.
  engine::Ref<engine::GameObject> list = manager->plantillaMuestra;
  manager->Reinicia();
  EXPECT_FALSE(list);
  // No frame has run since Reinicia, so the place must already be empty; a destruction put off to
  // the end of the frame would fail here.
  EXPECT_EQ(place->childCount(), 0);
  OpenList();  // reopening without a command shows the last choice
  EXPECT_THAT(ShownNames(), ElementsAre("Bravo", "Delta"));
  manager->Reinicia();
  manager->Reinicia();  // nothing left to destroy
  EXPECT_EQ(place->childCount(), 0);
}

TEST_F(AppManagerTest, MusicFollowsMusicaMenuAndPararMusica) {
  shell->musicaEnJuego = padshelf_test::MakeClip("juego");
  shell->musicaEnMenu = padshelf_test::MakeClip("menu");
  // With musicaMenu off, opening the list switches to the game clip and closing it returns to the
  // menu clip.
  manager->musicaMenu = false;
  manager->InstanciaPlantilla();
  EXPECT_EQ(Music()->clip, shell->musicaEnJuego);
  manager->Reinicia();
  EXPECT_EQ(Music()->clip, shell->musicaEnMenu);

  // With musicaMenu on, a full open and close must end with the menu clip still playing.
  manager->musicaMenu = true;
  manager->InstanciaPlantilla();
  manager->Reinicia();
  EXPECT_EQ(Music()->clip, shell->musicaEnMenu);
  EXPECT_TRUE(Music()->IsPlaying());

  manager->pararMusica = true;
  manager->InstanciaPlantilla();
  EXPECT_EQ(Music()->volume, 0);  // the shell silences its music
}

TEST_F(AppManagerTest, ACommandsTitleTakesItsTranslationsFromTheDisplayTextsAndKeepsItsEnglish) {
  padshelf::localisation::DisplayTexts texts;
  ASSERT_THAT(texts.AddTable(R"({"fields": ["textEsp", "textEng"],
                                 "labels": {"ACTIONS GAMES": {"textEsp": "JUEGOS DE ACCIÓN",
                                                              "textEng": "ACTIONS GAMES"}}})",
                             "small.json"),
              testing::SizeIs(1));  // eighteen languages missing
  world->Provide<padshelf::localisation::DisplayTexts>(&texts);
  // The language is read from the preferences, and a change reaches the label on the next frame. A
  // command needs no such frame, which is why only the language changes here are followed by one
  // before the label is read.
  prefs.SetString("IDIOMA", "Spanish");
  // This stands for a translation the scene carries itself; the command's new title must replace
  // it along with the English text.
  title->textEsp = "JUEGOS";
  Frames(1);
  EXPECT_EQ(TitleLabel()->text, "JUEGOS");
  manager->CategoriaAction();
  EXPECT_EQ(TitleLabel()->text, "JUEGOS DE ACCIÓN");
  EXPECT_EQ(title->textEng, "ACTIONS GAMES");
  prefs.SetString("IDIOMA", "Japanese");  // no Japanese text: the English title
  Frames(1);
  EXPECT_EQ(TitleLabel()->text, "ACTIONS GAMES");
  // A title the tables lack shows English in every language, the earlier title's texts gone.
  prefs.SetString("IDIOMA", "Spanish");
  // The table has no entry for this title, so its Spanish text must become empty. If the old one
  // stayed, the label would read JUEGOS DE ACCIÓN above a list ordered A-Z.
  manager->OrdenPorNombreAZ();
  Frames(1);
  EXPECT_EQ(TitleLabel()->text, "GAMES A-Z");
  EXPECT_EQ(title->textEsp, "");
}

TEST_F(AppManagerTest, TheShellsMoreGamesButtonOpensTheListThroughTheCommands) {
  // The pop-up is closed while the commands are given, so the view has to be remembered by the
  // manager until the shell opens the list.
  popup->SetActive(false);
  shell->popupMoreGames = popup;
  manager->OrdenPorNombreAZ();
  manager->CategoriaAction();
  shell->AbreMoreGames();
  EXPECT_TRUE(popup->activeSelf());
  // The pop-up is active as soon as the button is handled, and the names are read after one more
  // frame.
  Frames(1);
  EXPECT_THAT(ShownNames(), ElementsAre("Bravo", "Delta"));
}

}  // namespace
