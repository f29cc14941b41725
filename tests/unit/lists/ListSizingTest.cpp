// Content sizing of a scrolling list whose grid has one column (the portrait list) or several (the
// landscape grid of cards), and the sizing again after a flip between the two layouts.
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineTypes.h"
#include "engine/World.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "lists/ListSizing.h"
#include "support/CaseNames.h"

namespace {

using engine::GridLayoutGroup;
using engine::Vector2;

// Checks the size given to a list's content against sums worked out from cell size, spacing,
// columns and entries. Every test starts from a fresh `Lists`: a portrait world with a scroll
// view, its content and a one-column grid on that content. Types are registered before the world
// is made from the registry. The table cases size the content directly, while the flip test
// changes the screen and the grid and lets the stamp kept by the caller tell whether sizing is
// due.
struct Lists {
  Lists() {
    engine::RegisterEngineTypes(registry);
    world = std::make_unique<engine::World>(registry);
    world->SetScreenSize(540, 960);
    view = world->CreateObject("Vista");
    content = world->CreateObject("Juegos", view);
    view->AddComponent<engine::ScrollRect>()->content = content;
    grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {500, 120};
    grid->spacing = {12, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
  }
  // Declared before the world, so it exists first and is destroyed last.
  engine::TypeRegistry registry;
  std::unique_ptr<engine::World> world;
  engine::GameObject* view;
  engine::GameObject* content;
  GridLayoutGroup* grid;
};

struct SizeCase {
  const char* name;
  int columns;
  // The number of entries handed to the sizing; the table cases create no entry objects.
  int n;
  Vector2 size;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class ColumnsTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ColumnsTest, ContentIsTheCellsOfItsRowsAndColumns) {
  const SizeCase& c = GetParam();
  Lists l;
  l.grid->constraintCount = c.columns;
  ASSERT_TRUE(padshelf::SizeContent(*l.content, l.view, 500, 120, c.n));
  EXPECT_EQ(l.content->rect().sizeDelta(), c.size);
}

// Rows are the entries divided by the columns, rounded up: five in two columns need three rows,
// 380 high with two gaps. The width follows the columns even when they are not filled, and no
// entries give height 0, not a negative gap.
INSTANTIATE_TEST_SUITE_P(
    Grids, ColumnsTest,
    testing::Values(SizeCase{"OneColumnIsTheCellWideAndEveryEntryARow", 1, 5, {500, 5 * 120 + 4 * 10}},
                    SizeCase{"TwoColumnsHoldFiveEntriesInThreeRows", 2, 5, {2 * 500 + 12, 3 * 120 + 2 * 10}},
                    SizeCase{"AFullLastRow", 2, 4, {1012, 2 * 120 + 10}},
                    SizeCase{"FewerEntriesThanColumns", 3, 2, {3 * 500 + 2 * 12, 120}},
                    SizeCase{"NoEntryNeedsNoRoom", 2, 0, {1012, 0}}),
    padshelf_test::CaseNamer());

TEST(ListSizingTest, AFlipMeasuresTheCellAgainAndSizesTheShownEntriesOnce) {
  Lists l;
  l.world->SetLandscapeReference(Vector2{1280, 720});
  for (int i = 0; i < 5; ++i) l.world->CreateObject("Entry", l.content);
  l.content->GetChild(4)->SetActive(false);  // filtered out: not counted
  float alto = 120, ancho = 500;
  // Taken before the flip, so the first call finds nothing new and returns false.
  unsigned seen = l.world->placementStamp();
  EXPECT_FALSE(padshelf::FollowLayoutFlip(*l.content, l.view, nullptr, alto, ancho, seen));

  l.world->SetScreenSize(1920, 1080);
  l.grid->cellSize = {473, 110};  // what the landscape block would swap in
  l.grid->constraintCount = 2;
  ASSERT_TRUE(padshelf::FollowLayoutFlip(*l.content, l.view, nullptr, alto, ancho, seen));
  EXPECT_EQ(alto, 110);
  EXPECT_EQ(ancho, 473);
  // Four active entries in two columns make two rows, 958 by 230; counting the hidden fifth would
  // make three.
  EXPECT_EQ(l.content->rect().sizeDelta(), (Vector2{2 * 473 + 12, 2 * 110 + 10}));
  EXPECT_FALSE(padshelf::FollowLayoutFlip(*l.content, l.view, nullptr, alto, ancho, seen)) << "once a flip";
}

}  // namespace
