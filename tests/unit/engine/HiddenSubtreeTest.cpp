// Hidden subtrees and batches of them: the layout pass leaves a hidden subtree alone and lays it out
// right when it is shown again, and SetActiveMany shows or hides many objects with the lifecycle
// calls, routine ends and re-arranging that SetActive on each would give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/ui/GridLayoutGroup.h"

using namespace engine;

namespace {

// Records its enable and disable calls and keeps a routine waiting while enabled.
class Watcher : public Component {
 public:
  std::vector<std::string>* calls = nullptr;
  int resumed = 0;
  void OnEnable() override {
    if (calls) calls->push_back("on " + gameObject().name());
    StartCoroutine(Wait());
  }
  void OnDisable() override {
    if (calls) calls->push_back("off " + gameObject().name());
  }
  Routine Wait() {
    for (;;) {
      co_await NextFrame{};
      ++resumed;
    }
  }
  static void Describe(TypeInfo<Watcher>&) {}
};

TypeRegistry MakeRegistry() {
  TypeRegistry r;
  RegisterEngineTypes(r);
  r.Add<Watcher>("Watcher");
  return r;
}

class HiddenSubtreeTest : public ::testing::Test {
 protected:
  TypeRegistry registry = MakeRegistry();
  World world{registry};
  GameObject* grid = nullptr;
  std::vector<GameObject*> cells;
  std::vector<GameObject*> badges;  // one inside each cell, anchored to its top-right corner

  void SetUp() override {
    grid = world.CreateObject("grid");
    grid->rect().SetAnchorMin({0, 0});
    grid->rect().SetAnchorMax({1, 1});
    grid->rect().SetSizeDelta({0, 0});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 50};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 1;
    for (int i = 0; i < 6; ++i) {
      GameObject* cell = world.CreateObject("cell" + std::to_string(i), grid);
      GameObject* badge = world.CreateObject("badge", cell);
      badge->rect().SetAnchorMin({1, 1});
      badge->rect().SetAnchorMax({1, 1});
      badge->rect().SetSizeDelta({10, 10});
      cells.push_back(cell);
      badges.push_back(badge);
    }
    world.UpdateLayout();
  }
  float Top(int i) { return cells[static_cast<std::size_t>(i)]->rect().worldRect().yMax(); }
  float BadgeTop(int i) { return badges[static_cast<std::size_t>(i)]->rect().worldRect().yMax(); }
};

TEST_F(HiddenSubtreeTest, AHiddenCellIsLaidOutRightWhenShownAgain) {
  const float firstRow = Top(0);
  world.SetActiveMany({cells[0], cells[1], cells[2]}, false);
  world.UpdateLayout();
  EXPECT_FLOAT_EQ(Top(3), firstRow) << "the shown cells close up";

  // While hidden, the grid moves on (the view above is resized); shown again, the cell and what is
  // inside it follow the grid's new place, as if they had never been hidden.
  grid->rect().SetSizeDelta({0, -100});
  world.UpdateLayout();
  world.SetActiveMany({cells[1]}, true);
  world.UpdateLayout();
  EXPECT_FLOAT_EQ(Top(1), firstRow - 50);
  EXPECT_FLOAT_EQ(BadgeTop(1), Top(1) + 5) << "the badge sits on its cell's corner";
  EXPECT_FLOAT_EQ(Top(3), Top(1) - 50);

  // A hidden object whose parent places it by anchors alone (no layout group) follows too.
  badges[5]->SetActive(false);
  world.SetActiveMany({cells[0]}, true);
  world.UpdateLayout();
  badges[5]->SetActive(true);
  EXPECT_FLOAT_EQ(BadgeTop(5), Top(5) + 5);
}

TEST_F(HiddenSubtreeTest, SetActiveManyGivesTheCallsAndRoutineEndsOfSetActiveOnEach) {
  std::vector<std::string> calls;
  for (GameObject* cell : cells) cell->AddComponent<Watcher>()->calls = &calls;
  world.Tick(0.1f);
  calls.clear();

  world.SetActiveMany({cells[4], nullptr, cells[1], cells[1]}, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"off cell4", "off cell1"})) << "in list order, once each";
  world.Tick(0.1f);
  EXPECT_EQ(cells[1]->GetComponent<Watcher>()->resumed, 1) << "its routine ended when it was hidden";
  EXPECT_EQ(cells[0]->GetComponent<Watcher>()->resumed, 2);

  calls.clear();
  world.SetActiveMany({cells[1], cells[4], cells[0]}, true);  // cells[0] is shown already
  EXPECT_EQ(calls, (std::vector<std::string>{"on cell1", "on cell4"}));
  world.UpdateLayout();
  for (int i = 1; i < 6; ++i) EXPECT_FLOAT_EQ(Top(i), Top(i - 1) - 50) << i;
}

}  // namespace
