// The catalogue builder: the category rules, the six sorts (text order of ratings and age codes,
// stability, absent keys), the shuffle, the free/paid filter and its re-count, the filter-button keys
// of each view, the labels, the visibility pass and the content size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "lists/VisibilityPass.h"
#include "support/CaseNames.h"
#include "support/CatalogueWorld.h"

using padshelf::AppGame;
using padshelf::AppGamesBuilder;
using padshelf::Contenido;
using padshelf::TIPO_APP;
using padshelf::TIPO_CATE;
using padshelf::TIPO_ORDEN;
using padshelf_test::Record;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Checks the list that the builder makes from the holder's records: which are accepted, in what
// order, how they are labelled, filtered, counted and sized, and which are switched by the
// visibility pass. A test fills holder->botonesContenido, calls Open to set the manager's category
// and order and open the list, then runs frames and reads the entries back. Records go in before
// Open, since the entries are built from them then. The counts after opening or filtering arrive
// later, so tests let time pass before reading them. TearDown fails a test that logged an error.
class AppGamesBuilderTest : public testing::Test, public padshelf_test::CatalogueWorld {
 protected:
  void SetUp() override { Build(); }
  void TearDown() override {
    for (const auto& line : engine::Log::Lines())
      if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "error logged: " << line.text;
  }

  // The category and order are set on the manager before OpenList, because the builder works from
  // them. Tests that name no order get their entries sorted by name from A to Z.
  AppGamesBuilder* Open(TIPO_CATE cate, TIPO_ORDEN orden = TIPO_ORDEN::NOMBRE_AZ) {
    MakePopup();
    manager->filtroCate = cate;
    manager->ordenTipo = orden;
    return OpenList();
  }
  // Inactive objects are left out, so entries hidden by the price filter drop out of the result. A
  // set ignores order; tests about order use ShownNames instead.
  std::set<std::string> ShownIds() const {
    std::set<std::string> ids;
    for (auto* e : ListBuilder()->gameObject().GetComponentsInChildren<AppGame>(false)) ids.insert(e->_id);
    return ids;
  }
  // Searches inactive entries too, so one hidden by a filter can still be found. With equal names
  // the first in the hierarchy wins, and null means there is none.
  AppGame* Entry(const std::string& name) const {
    for (auto* e : ListBuilder()->gameObject().GetComponentsInChildren<AppGame>(true))
      if (e->game_name == name) return e;
    return nullptr;
  }
};

// ---- category rules ----

struct CategoryCase {
  TIPO_CATE cate;
  std::set<std::string> ids;
  TIPO_APP appTipo;
};
std::string CaseName(const CategoryCase& c) {
  // The result is dereferenced unchecked, so a category used in the table must have a name in the
  // enum's description.
  return *engine::EnumDescOf<TIPO_CATE>().NameOf(static_cast<int>(c.cate));
}
void PrintTo(const CategoryCase& c, std::ostream* os) { *os << CaseName(c); }

class CategoryRules : public AppGamesBuilderTest, public testing::WithParamInterface<CategoryCase> {};

TEST_P(CategoryRules, EachViewAcceptsTheRecordsItsRuleNames) {
  // Besides one record for each known category, the list holds near misses: an unknown category, a
  // lower-case one, two other kinds, and the kind "Juego", which differs from "JUEGO" only in
  // case.
  holder->botonesContenido = {
      Record("accion", "A", "Acción"),
      Record("aventura", "B", "Aventura"),
      Record("arcade", "C", "Arcade"),
      Record("cartas", "D", "Cartas"),
      Record("casual", "E", "Casual"),
      Record("puzles", "F", "Puzles"),
      Record("carreras", "G", "Carreras"),
      Record("rol", "H", "Juegos de rol"),
      Record("simulacion", "I", "Simulación"),
      Record("simulation", "J", "Simulation"),
      Record("deportes", "K", "Deportes"),
      Record("estrategia", "L", "Estrategia"),
      Record("palabras", "M", "Palabras"),
      Record("herramientas", "N", "Herramientas"),
      Record("desconocida", "O", "Lucha"),
      Record("minusculas", "P", "acción"),
      Record("vr-accion", "Q", "Acción", "VR"),
      Record("emu", "R", "Herramientas", "EMULATOR"),
      Record("tipo-raro", "S", "Acción", "Juego"),
  };
  const CategoryCase& c = GetParam();
  AppGamesBuilder* b = Open(c.cate);
  // Stops here when no builder came up, since the lines below dereference it.
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ShownIds(), c.ids);
  EXPECT_EQ(b->appTipo, c.appTipo);
  // Rejected records must not reach contenidoList at all; having no visible entry would not be
  // enough.
  EXPECT_EQ(b->contenidoList.size(), c.ids.size());
}

const std::set<std::string> kAllGames = {"accion",     "aventura",     "arcade",      "cartas",
                                         "casual",     "puzles",       "carreras",    "rol",
                                         "simulacion", "simulation",   "deportes",    "estrategia",
                                         "palabras",   "herramientas", "desconocida", "minusculas"};

INSTANTIATE_TEST_SUITE_P(Table, CategoryRules,
                         testing::Values(CategoryCase{TIPO_CATE::Todos, kAllGames, TIPO_APP::JUEGO},
                                         CategoryCase{TIPO_CATE::Action, {"accion"}, TIPO_APP::JUEGO},
                                         CategoryCase{TIPO_CATE::Adventure, {"aventura"}, TIPO_APP::JUEGO},
                                         CategoryCase{TIPO_CATE::Arcade, {"arcade"}, TIPO_APP::JUEGO},
                                         CategoryCase{TIPO_CATE::Card, {"cartas"}, TIPO_APP::JUEGO},
                                         CategoryCase{TIPO_CATE::Casual, {"casual"}, TIPO_APP::JUEGO},
                                         CategoryCase{TIPO_CATE::Puzzle, {"puzles"}, TIPO_APP::JUEGO},
                                         CategoryCase{TIPO_CATE::Racing, {"carreras"}, TIPO_APP::JUEGO},
                                         CategoryCase{TIPO_CATE::RolePlaying, {"rol"}, TIPO_APP::JUEGO},
                                         CategoryCase{TIPO_CATE::Simulation, {"simulacion"}, TIPO_APP::JUEGO},
                                         CategoryCase{TIPO_CATE::Sports, {"deportes"}, TIPO_APP::JUEGO},
                                         CategoryCase{TIPO_CATE::Strategy, {"estrategia"}, TIPO_APP::JUEGO},
                                         CategoryCase{TIPO_CATE::TodosVR, {"vr-accion"}, TIPO_APP::VR},
                                         CategoryCase{TIPO_CATE::TodosEmulators, {"emu"}, TIPO_APP::EMULATOR},
                                         CategoryCase{TIPO_CATE::Others,
                                                      {"cartas", "casual", "puzles", "simulacion",
                                                       "simulation", "palabras", "herramientas"},
                                                      TIPO_APP::JUEGO}),
                         padshelf_test::CaseNamer());

// ---- sorts ----

struct SortCase {
  TIPO_ORDEN orden;
  // The shown names in exact order, with both "beta" entries listed.
  std::vector<std::string> names;
};
std::string CaseName(const SortCase& c) {
  return *engine::EnumDescOf<TIPO_ORDEN>().NameOf(static_cast<int>(c.orden));
}
void PrintTo(const SortCase& c, std::ostream* os) { *os << CaseName(c); }

class Sorts : public AppGamesBuilderTest, public testing::WithParamInterface<SortCase> {};

TEST_P(Sorts, OrderTheShownEntriesStablyByTheirTextKey) {
  // Build order: b1 b2 z a1 ac n u. Ratings as texts ("10" before "9.5"); PEGI_3 sorts as PEGI_03;
  // "PEGI 18" is no code (absent key); b1/b2 share every key, so their order tells stability.
  holder->botonesContenido = {
      Record("1", "beta", "Acción", "JUEGO", "FREE", "PEGI_12", "9.5"),
      Record("2", "beta", "Acción", "JUEGO", "FREE", "PEGI_12", "9.5"),
      Record("3", "Zorro", "Acción", "JUEGO", "FREE", "PEGI_3", "10"),
      Record("4", "ábaco", "Acción", "JUEGO", "FREE", "PEGI_18", "4.5"),
      Record("5", "Águila", "Acción", "JUEGO", "FREE", "PEGI 18", "5"),
      Record("6", "ñu", "Acción", "JUEGO", "FREE", "PEGI_7", "0"),
      Record("7", "nube", "Acción", "JUEGO", "FREE", "PEGI_16", ""),
  };
  const SortCase& c = GetParam();
  Open(TIPO_CATE::Todos, c.orden);
  EXPECT_THAT(ShownNames(), ElementsAreArray(c.names));
  // Names alone do not show which "beta" is which.
  std::vector<std::string> ids;
  for (auto* e : ListBuilder()->gameObject().GetComponentsInChildren<AppGame>(false))
    if (e->game_name == "beta") ids.push_back(e->_id);
  // The ids must read 1, 2 in the descending orders too. Building those by reversing the ascending
  // result would give 2, 1 and fail here.
  EXPECT_THAT(ids, ElementsAre("1", "2"));
}

// Names sort by language rules, not by bytes, which would put "Zorro" first and the accented names
// last. Ratings compare as text: "" < "0" < "10" < "4.5" < "5" < "9.5", giving nube, ñu, Zorro,
// ábaco, Águila, beta. An absent age code comes before PEGI_03, so "Águila" leads the ascending
// age order and closes the descending one.
INSTANTIATE_TEST_SUITE_P(
    Table, Sorts,
    testing::Values(
        SortCase{TIPO_ORDEN::NOMBRE_AZ, {"ábaco", "Águila", "beta", "beta", "nube", "ñu", "Zorro"}},
        SortCase{TIPO_ORDEN::NOMBRE_ZA, {"Zorro", "ñu", "nube", "beta", "beta", "Águila", "ábaco"}},
        SortCase{TIPO_ORDEN::PEGI_MENOS_MAS, {"Águila", "Zorro", "ñu", "beta", "beta", "nube", "ábaco"}},
        SortCase{TIPO_ORDEN::PEGI_MAS_MENOS, {"ábaco", "nube", "beta", "beta", "ñu", "Zorro", "Águila"}},
        SortCase{TIPO_ORDEN::VALORACION_MENOS_MAS,
                 {"nube", "ñu", "Zorro", "ábaco", "Águila", "beta", "beta"}},
        SortCase{TIPO_ORDEN::VALORACION_MAS_MENOS,
                 {"beta", "beta", "Águila", "ábaco", "Zorro", "ñu", "nube"}}),
    padshelf_test::CaseNamer());

TEST_F(AppGamesBuilderTest, ShuffleMovesEachEntryToADrawnSiblingPosition) {
  holder->botonesContenido = {Record("1", "a"), Record("2", "b"), Record("3", "c"), Record("4", "d")};
  // The draws are scripted before Open because the shuffle takes place while the list is being
  // built. NINGUNO is the order that shuffles.
  random.draws = {3, 0, 3, 1};
  Open(TIPO_CATE::Todos, TIPO_ORDEN::NINGUNO);
  // a→3: b c d a; b→0: b c d a; c→3: b d a c; d→1: b d a c.
  EXPECT_THAT(ShownNames(), ElementsAre("b", "d", "a", "c"));
  // One draw for each entry. The size is checked first, so that an empty list of ranges cannot
  // pass the loop below.
  ASSERT_EQ(random.ranges.size(), 4u);
  for (const auto& r : random.ranges) EXPECT_EQ(r, std::make_pair(0, 4));  // upper bound exclusive
}

// ---- free/paid filter and re-count ----

TEST_F(AppGamesBuilderTest, FreeThenPayHidesOnlyTheFreeEntries) {
  holder->botonesContenido = {
      Record("1", "a", "Acción", "JUEGO", "FREE"), Record("2", "b", "Acción", "JUEGO", "PAY"),
      Record("3", "c", "Acción", "JUEGO", "GRATIS"), Record("4", "d", "Acción", "JUEGO", "FREE")};
  AppGamesBuilder* b = Open(TIPO_CATE::Todos);
  // Lets the count that follows opening finish, so that the later numbers come from the filter
  // calls.
  Seconds(2);
  EXPECT_EQ(b->numeroJuegosActivos, 4);

  const int clicks = soundSource->oneShotCount();
  b->FiltroJuegos("FREE");
  // "GRATIS" is neither FREE nor PAY, so entry c stays under both filters.
  EXPECT_THAT(ShownNames(), ElementsAre("a", "c", "d"));
  b->FiltroJuegos("PAY");
  EXPECT_THAT(ShownNames(), ElementsAre("b", "c"));  // every entry shown first; another price kind stays
  EXPECT_EQ(soundSource->oneShotCount(), clicks + 2);
  // The loading panel covers the list from the filter call until the re-count is done.
  EXPECT_TRUE(b->panelLoading->activeSelf());

  Seconds(2);  // both re-counts ran
  EXPECT_EQ(b->numeroJuegosActivos, 2);
  EXPECT_FALSE(b->panelLoading->activeSelf());
  // Two rows and the one gap between them: 2 * 100 + 10 = 210. Hidden entries take no room.
  EXPECT_FLOAT_EQ(b->rect().sizeDelta().y, 2 * padshelf_test::kCellHeight + padshelf_test::kSpacing);

  b->FiltroJuegos("TODOS");
  Seconds(2);
  EXPECT_EQ(b->numeroJuegosActivos, 4);
}

TEST_F(AppGamesBuilderTest, AnEmptyViewShowsTheErrorPanelWithNoContentHeight) {
  holder->botonesContenido = {Record("1", "a", "Acción")};
  // The only record is an action game, so the Sports view has nothing to show.
  AppGamesBuilder* b = Open(TIPO_CATE::Sports);
  EXPECT_TRUE(b->panelLoading->activeSelf());
  EXPECT_FALSE(b->panelError->activeSelf());
  // Taken after opening, so the one extra sound counted below is the error clip.
  const int before = soundSource->oneShotCount();
  Seconds(1.0f);
  EXPECT_FALSE(b->panelError->activeSelf());  // not before tiempoLoading
  Seconds(1.0f);
  EXPECT_TRUE(b->panelError->activeSelf());
  EXPECT_FALSE(b->panelLoading->activeSelf());
  EXPECT_EQ(soundSource->oneShotCount(), before + 1);
  EXPECT_EQ(soundSource->lastOneShot(), errorClip);
  EXPECT_EQ(b->numeroJuegosActivos, 0);
  // Zero entries take no room: 0, not one spacing below zero.
  EXPECT_EQ(b->rect().sizeDelta().y, 0);
  // The scroll view's content is checked as well as the builder's own rect, as both must agree
  // that there is nothing to scroll.
  auto* view = b->scrollRectPadre->GetComponent<engine::ScrollRect>();
  EXPECT_EQ(view->content->rect().sizeDelta().y, 0);
}

TEST_F(AppGamesBuilderTest, ContentIsSizedForTheBuiltEntries) {
  for (int i = 0; i < 5; ++i)
    holder->botonesContenido.push_back(Record(std::to_string(i), "g" + std::to_string(i)));
  AppGamesBuilder* b = Open(TIPO_CATE::Todos);
  EXPECT_FLOAT_EQ(b->altoCelda, padshelf_test::kCellHeight);
  EXPECT_FLOAT_EQ(b->anchoCelda, padshelf_test::kCellWidth);
  EXPECT_EQ(b->numeroDeJuegosReales, 5);
  // Five rows and four gaps give 540; the width is that of a single cell, so the list has one
  // column.
  EXPECT_EQ(b->rect().sizeDelta(), (engine::Vector2{padshelf_test::kCellWidth, 5 * 100 + 4 * 10}));
}

// ---- filter-button keys ----

TEST_F(AppGamesBuilderTest, TodosViewsKeyTheirFiltersByOrderOtherViewsShareOneKey) {
  // Each call builds a new world, so buttons of an earlier view cannot mix with these. No records
  // are needed: the filter buttons get their keys and stay active even in an empty view.
  auto keysOf = [&](TIPO_CATE cate, TIPO_ORDEN orden) {
    Build();
    Open(cate, orden);
    std::vector<std::string> keys;
    for (auto& button : ListBuilder()->botonesFiltro) {
      keys.push_back(button->GetComponent<padshelf::BotonReward>()->keyRewardBoton);
      EXPECT_TRUE(button->gameObject().activeSelf());
    }
    return keys;
  };
  EXPECT_THAT(keysOf(TIPO_CATE::Todos, TIPO_ORDEN::NOMBRE_AZ),
              ElementsAre("FiltroGratis_TodosNameAZ", "FiltroPago_TodosNameAZ"));
  EXPECT_THAT(keysOf(TIPO_CATE::Todos, TIPO_ORDEN::NOMBRE_ZA),
              ElementsAre("FiltroGratis_TodosNameZA", "FiltroPago_TodosNameZA"));
  EXPECT_THAT(keysOf(TIPO_CATE::Todos, TIPO_ORDEN::NINGUNO),
              ElementsAre("FiltroGratis_Todos", "FiltroPago_Todos"));
  EXPECT_THAT(keysOf(TIPO_CATE::Action, TIPO_ORDEN::NOMBRE_AZ),
              ElementsAre("FiltroGratis_Action", "FiltroPago_Action"));
  // Same view in another order: the keys must equal those of the call before.
  EXPECT_THAT(keysOf(TIPO_CATE::Action, TIPO_ORDEN::VALORACION_MAS_MENOS),
              ElementsAre("FiltroGratis_Action", "FiltroPago_Action"));
  // The reward-gated component stores its flag under the view's key at its own start.
  EXPECT_EQ(prefs.GetInt("FiltroPago_Action", -1), 0);
  // This key was written three builds earlier, so stored values outlast a rebuild of the world.
  EXPECT_EQ(prefs.GetInt("FiltroPago_TodosNameZA", -1), 0);
}

// ---- labels, count ----

TEST_F(AppGamesBuilderTest, PriceAndKindLabelsAreColouredAndRenamed) {
  struct Case {
    TIPO_CATE view;
    Contenido record;
    std::optional<engine::Color> colour;  // none: the template's colour
    std::string kind;
  };
  // PAY turns cyan and FREE green, by exact text: "pay" in lower case keeps the template's colour.
  // JUEGO and VR get an English label, while EMULATOR is shown as it is.
  const Case cases[] = {
      {TIPO_CATE::Todos, Record("1", "a", "Acción", "JUEGO", "PAY"), engine::Color{0, 1, 1, 1}, "GAME"},
      {TIPO_CATE::TodosVR, Record("2", "b", "Acción", "VR", "FREE"), engine::Color{0, 1, 0, 1}, "VR GAME"},
      {TIPO_CATE::TodosEmulators, Record("3", "c", "Acción", "EMULATOR", "pay"), std::nullopt, "EMULATOR"},
  };
  for (const Case& c : cases) {
    // Each case starts from a new world, and the holder is filled only after Build has made it.
    Build();
    holder->botonesContenido = {c.record};
    Open(c.view);
    AppGame* entry = Entry(c.record.game);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->pagoText->color,
              c.colour.value_or(entryTemplate->GetComponent<AppGame>()->pagoText->color));
    EXPECT_EQ(entry->tipoText->text, c.kind);
  }
}

TEST_F(AppGamesBuilderTest, CountLabelShowsEveryRecordOfTheHolder) {
  holder->botonesContenido = {Record("1", "a"), Record("2", "b", "Aventura"),
                              Record("3", "c", "Acción", "VR")};
  AppGamesBuilder* b = Open(TIPO_CATE::Action);
  Frames(1);
  // The Action view accepts only the first record, yet the count covers all three, so the label
  // does not follow the view's filter.
  EXPECT_EQ(b->numeroDeJuegosReales, 3);
  EXPECT_EQ(b->textNumeroMoreGames->text, "3");
}

// ---- visibility pass ----

// A bare entry for the pass: counts its switches.
struct Probe : engine::Component {
  // Written by the pass. The pass is generic over the entry type and needs this flag and the two
  // switch methods below, which is why a bare component can take the place of an AppGame.
  bool enPantalla = false;
  int on = 0, off = 0;
  void ActivaElementos() { ++on; }
  void DesactivaElementos() { ++off; }
  static void Describe(engine::TypeInfo<Probe>&) {}
};

TEST_F(AppGamesBuilderTest, PassCountsAPivotOnAScreenEdgeAsInside) {
  registry.Add<Probe>("Probe");
  std::vector<engine::Ref<Probe>> entries;
  // The screen is 960 high. The heights are the two edges, one unit beyond each of them, and the
  // middle.
  for (float y : {960.0f, 961.0f, 0.0f, -1.0f, 480.0f}) {
    engine::GameObject* o = world->CreateObject("p");
    // With both anchors in the lower left corner, the anchored y counts straight up from the
    // bottom.
    o->rect().SetAnchorMin({0, 0});
    o->rect().SetAnchorMax({0, 0});
    o->rect().SetAnchoredPosition({100, y});
    entries.emplace_back(o->AddComponent<Probe>());
  }
  // Start values the pass would not produce, so the checks below show that it wrote both limits.
  float sup = -5, inf = -5;
  padshelf::RunVisibilityPass(*world, entries, sup, inf);
  padshelf::RunVisibilityPass(*world, entries, sup, inf);
  EXPECT_EQ(sup, 960);
  EXPECT_EQ(inf, 0);
  std::vector<bool> inside;
  for (auto& e : entries) inside.push_back(e->enPantalla);
  EXPECT_THAT(inside, ElementsAre(true, false, true, false, true));
  EXPECT_EQ(entries[0]->on, 2);  // no change detection: switched every pass
  EXPECT_EQ(entries[1]->off, 2);
}

TEST_F(AppGamesBuilderTest, EntriesBelowTheScreenAreSwitchedOffAndHiddenOnesStillVisited) {
  // The names run from g10 to g21. Two digits throughout make the text order match the number
  // order, so g18 is the ninth row and g19 the tenth.
  for (int i = 0; i < 12; ++i)
    holder->botonesContenido.push_back(Record(std::to_string(i), "g" + std::to_string(10 + i)));
  AppGamesBuilder* b = Open(TIPO_CATE::Todos);
  Frames(2);
  // Cells of 100 with 10 between them from the top: pivots at 910, 800, ..., 30, then -80.
  AppGame* inside = Entry("g18");
  AppGame* below = Entry("g19");
  EXPECT_TRUE(inside->enPantalla);
  EXPECT_FALSE(below->enPantalla);
  EXPECT_TRUE(inside->objetosOcultar[0]->activeSelf());
  EXPECT_FALSE(below->objetosOcultar[0]->activeSelf());
  EXPECT_FALSE(below->GetComponent<engine::Button>()->enabled());
  EXPECT_FALSE(below->GetComponent<engine::Image>()->enabled());
  EXPECT_TRUE(below->gameObject().activeSelf());  // the entry itself stays in the layout

  // Scrolling down brings it in.
  b->scrollRectPadre->GetComponent<engine::ScrollRect>()->ScrollBy({0, 300});
  // The scroll lifts g19 from -80 to 220; the next frame's pass then sees it inside.
  Frames(1);
  EXPECT_TRUE(below->enPantalla);
  EXPECT_TRUE(below->GetComponent<engine::Button>()->enabled());

  // An entry hidden by the filter is still switched by the pass but no longer counted.
  b->FiltroJuegos("PAY");
  Frames(1);
  EXPECT_FALSE(below->gameObject().activeSelf());
  // Set to the opposite of what the pass would choose, so the match after the next frame proves
  // that the pass visited this hidden entry.
  below->objetosOcultar[0]->SetActive(!below->enPantalla);
  Frames(1);
  EXPECT_EQ(below->objetosOcultar[0]->activeSelf(), below->enPantalla);
  Seconds(2);
  // None of the records is a PAY one, so the filter hides them all and the re-count finds nothing.
  EXPECT_EQ(b->numeroJuegosActivos, 0);
}

TEST_F(AppGamesBuilderTest, ASecondBuilderRemovesItsListAndBuildsNothing) {
  holder->botonesContenido = {Record("1", "a")};
  MakePopup();
  // Both lists are created before any frame runs, so the two builders exist side by side for a
  // moment.
  manager->InstanciaPlantilla();
  // Kept here because the second call replaces plantillaMuestra. A Ref turns false once its object
  // is destroyed, which the checks below depend on.
  engine::Ref<engine::GameObject> first = manager->plantillaMuestra;
  manager->InstanciaPlantilla();
  engine::Ref<engine::GameObject> second = manager->plantillaMuestra;
  ASSERT_TRUE(first && second && first != second);
  // Must be fetched before the frame runs, while the second builder still exists.
  engine::Ref<engine::GameObject> secondBuilder =
      &second->GetComponentInChildren<AppGamesBuilder>()->gameObject();
  Frames(1);
  EXPECT_TRUE(first && second);  // two list objects
  EXPECT_FALSE(secondBuilder);   // the second builder removed its own object at the end of the frame
  EXPECT_EQ(second->GetComponentsInChildren<AppGame>().size(), 0u);
  EXPECT_EQ(first->GetComponentsInChildren<AppGame>().size(), 1u);
  // The shared instance must still be the first builder; the second one's removal must not clear
  // or replace it.
  EXPECT_EQ(AppGamesBuilder::instance(), first->GetComponentInChildren<AppGamesBuilder>());
}

}  // namespace
