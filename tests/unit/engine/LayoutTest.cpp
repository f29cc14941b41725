// Grid and vertical layout groups: where shown children land, in screen pixels (origin bottom-left).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/World.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Each test builds a small object tree in a World, configures a layout group or plain anchors, and
// compares the world rectangles it reads back with expected ones. The table tests work their
// expected pixels out by hand and build a fresh world per row, while the two tests about moved
// content compare against a second world built directly in the end state. Rectangles have their
// origin at the bottom-left and y is a bottom edge, so a first row 50 high on a 960 screen sits at
// 910. Sizes are in canvas units, which are one pixel at 540 x 960 and two at 1080 x 1920.
TypeRegistry MakeRegistry() {
  TypeRegistry r;
  RegisterEngineTypes(r);
  return r;
}

class LayoutTest : public ::testing::Test {
 protected:
  // Must stay declared before the world, because members are initialised in declaration order and
  // the world's constructor takes the registry.
  TypeRegistry registry = MakeRegistry();
  World world{registry};

  // A root object that fills the canvas.
  GameObject* FullScreen(const char* name) {
    GameObject* o = world.CreateObject(name);
    // With the anchors on opposite corners the size is the parent's plus the size delta, so a zero
    // delta gives exactly the canvas.
    o->rect().SetAnchorMin({0, 0});
    o->rect().SetAnchorMax({1, 1});
    o->rect().SetSizeDelta({0, 0});
    return o;
  }
  // The size is each child's own. A grid replaces it with its cell size, so it matters only to
  // callers whose parent leaves sizes alone.
  std::vector<GameObject*> Children(GameObject* parent, int n, Vector2 size = {100, 100}) {
    std::vector<GameObject*> out;
    for (int i = 0; i < n; ++i) {
      GameObject* c = world.CreateObject("item", parent);
      c->rect().SetSizeDelta(size);
      out.push_back(c);
    }
    return out;
  }
};

// Checks the four numbers separately so that a failure shows which one is off. The hundredth of a
// pixel allows for float rounding in the scaling and centring.
void ExpectRect(const Rect& expected, const Rect& actual, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, 0.01f) << what;
  EXPECT_NEAR(expected.y, actual.y, 0.01f) << what;
  EXPECT_NEAR(expected.width, actual.width, 0.01f) << what;
  EXPECT_NEAR(expected.height, actual.height, 0.01f) << what;
}

struct GridCase {
  const char* name;
  Vector2 screen;
  // Runs right after the group is added, before any child exists.
  std::function<void(GridLayoutGroup&)> set;
  int children;
  int hidden;                                 // index of a hidden child, or -1
  // An empty entry for a shown child leaves that child unchecked, as the flexible row does for its
  // middle three.
  std::vector<std::optional<Rect>> expected;  // per child; none for the hidden one
};

TEST_F(LayoutTest, GridPlacesShownChildrenCellByCell) {
  const std::vector<GridCase> cases = {
      {"two columns from the top-left",
       {540, 960},
       [](GridLayoutGroup& g) {
         // The first row's bottom edge is 960 - 50 = 910. The third child finds both columns taken
         // and wraps to 910 - 50 = 860.
         g.cellSize = {100, 50};
         g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         g.constraintCount = 2;
       },
       3,
       -1,
       {Rect{0, 910, 100, 50}, Rect{100, 910, 100, 50}, Rect{0, 860, 100, 50}}},
      {"spacing and padding",
       {540, 960},
       [](GridLayoutGroup& g) {
         // The first padding number is the left side and the third the top: x starts at 20 and the
         // first row at 960 - 30 - 50 = 880. Spacing then puts the second column at 20 + 100 + 10
         // = 130 and the second row at 880 - 5 - 50 = 825.
         g.cellSize = {100, 50};
         g.spacing = {10, 5};
         g.padding = {20, 0, 30, 0};
         g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         g.constraintCount = 2;
       },
       3,
       -1,
       {Rect{20, 880, 100, 50}, Rect{130, 880, 100, 50}, Rect{20, 825, 100, 50}}},
      {"a hidden child takes no cell",
       {540, 960},
       [](GridLayoutGroup& g) {
         // Child 2 moves up into the second cell at (100, 910). If the hidden child kept its cell,
         // child 2 would wrap to (0, 860).
         g.cellSize = {100, 50};
         g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         g.constraintCount = 2;
       },
       3,
       1,
       {Rect{0, 910, 100, 50}, std::nullopt, Rect{100, 910, 100, 50}}},
      {"scale 2 doubles cells, spacing and padding",
       {1080, 1920},
       [](GridLayoutGroup& g) {
         // The same settings as the spacing row, on a screen twice the size: x is 2 * 20 = 40, the
         // first row 1920 - 60 - 100 = 1760, the second column 40 + 200 + 20 = 260 and the second
         // row 1760 - 10 - 100 = 1650.
         g.cellSize = {100, 50};
         g.spacing = {10, 5};
         g.padding = {20, 0, 30, 0};
         g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         g.constraintCount = 2;
       },
       3,
       -1,
       {Rect{40, 1760, 200, 100}, Rect{260, 1760, 200, 100}, Rect{40, 1650, 200, 100}}},
      {"flexible fits five columns in 540",
       {540, 960},
       [](GridLayoutGroup& g) {
         // No constraint is set, so the width decides. Five columns need 5 * 100 + 4 * 10 = 540,
         // an exact fit that must still count as fitting; the fifth starts at 4 * 110 = 440 and
         // the sixth child wraps.
         g.cellSize = {100, 100};
         g.spacing = {10, 0};
       },
       6,
       -1,
       {Rect{0, 860, 100, 100}, std::nullopt, std::nullopt, std::nullopt, Rect{440, 860, 100, 100},
        Rect{0, 760, 100, 100}}},
      {"one centred column",
       {540, 960},
       [](GridLayoutGroup& g) {
         // The free width is shared equally: (540 - 100) / 2 = 220 on the left.
         g.cellSize = {100, 50};
         g.childAlignment = TextAnchor::UpperCenter;
         g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         g.constraintCount = 1;
       },
       2,
       -1,
       {Rect{220, 910, 100, 50}, Rect{220, 860, 100, 50}}},
      {"lower-left corner fills the bottom row first",
       {540, 960},
       [](GridLayoutGroup& g) {
         // The corner changes the filling order inside the block, not where the block sits. Two
         // rows still occupy 860 to 960 at the top of the grid, but the first two children take
         // the lower one.
         g.cellSize = {100, 50};
         g.startCorner = GridLayoutGroup::Corner::LowerLeft;
         g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         g.constraintCount = 2;
       },
       3,
       -1,
       {Rect{0, 860, 100, 50}, Rect{100, 860, 100, 50}, Rect{0, 910, 100, 50}}},
      {"vertical start axis fills columns",
       {540, 960},
       [](GridLayoutGroup& g) {
         // Two rows are filled downwards first, so child 1 goes below child 0 at 860 and child 2
         // opens the second column at x = 100.
         g.cellSize = {100, 50};
         g.startAxis = GridLayoutGroup::Axis::Vertical;
         g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
         g.constraintCount = 2;
       },
       3,
       -1,
       {Rect{0, 910, 100, 50}, Rect{0, 860, 100, 50}, Rect{100, 910, 100, 50}}},
  };
  for (const GridCase& c : cases) {
    // A registry and world for each row keep one row's screen size and objects out of the next.
    TypeRegistry reg = MakeRegistry();
    World w(reg);
    w.SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    GameObject* grid = w.CreateObject("grid");
    grid->rect().SetAnchorMin({0, 0});
    grid->rect().SetAnchorMax({1, 1});
    grid->rect().SetSizeDelta({0, 0});
    c.set(*grid->AddComponent<GridLayoutGroup>());
    std::vector<GameObject*> items;
    // Every child exists before one is hidden, so indexes into items match the order in which the
    // grid counts its children.
    for (int i = 0; i < c.children; ++i) items.push_back(w.CreateObject("item", grid));
    if (c.hidden >= 0) items[static_cast<std::size_t>(c.hidden)]->SetActive(false);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      if (c.expected[i]) {
        // Nothing has called Tick or UpdateLayout by now, so reading worldRect has to give the
        // laid-out place by itself.
        ExpectRect(*c.expected[i], items[i]->rect().worldRect(),
                   std::string(c.name) + ", child " + std::to_string(i));
      } else if (static_cast<int>(i) == c.hidden) {
        // A hidden child's rectangle is not compared; the grid must simply not have claimed it.
        EXPECT_FALSE(items[i]->rect().drivenByLayout) << c.name;
      }
    }
  }
}

TEST_F(LayoutTest, GridFollowsSettingsWrittenFromCodeAndChildrenShownLater) {
  GameObject* grid = FullScreen("grid");
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 1;
  auto items = Children(grid, 3);
  // Hidden before the first layout, so the second child takes the first cell: 960 - 100 = 860.
  items[0]->SetActive(false);
  world.Tick(0.02f);
  ExpectRect({0, 860, 100, 100}, items[1]->rect().worldRect(), "second, first cell");

  g->cellSize = {100, 80};  // written like a scene value, with no explicit dirty call
  world.Tick(0.02f);
  // The third child is the second one shown, so two cells of 80 put it at 960 - 160 = 800.
  ExpectRect({0, 800, 100, 80}, items[2]->rect().worldRect(), "third, new cell size");

  items[0]->SetActive(true);
  // Read straight after SetActive with no Tick between, so showing a child must already count for
  // the next read. It takes the top cell at 960 - 80 = 880 and pushes the third child to 960 - 240
  // = 720.
  ExpectRect({0, 880, 100, 80}, items[0]->rect().worldRect(), "first, shown again");
  ExpectRect({0, 720, 100, 80}, items[2]->rect().worldRect(), "third, moved down");
}

struct VerticalCase {
  const char* name;
  std::function<void(VerticalLayoutGroup&)> set;
  // One rectangle per child from the top down; its length is also the number of children created.
  std::vector<Rect> expected;
};

TEST_F(LayoutTest, VerticalStacksFromTheTop) {
  // Switches off all four sizing flags so children keep their own 200 x 100. A row that skips this
  // call runs with the group's defaults, which have them on.
  auto fixed = [](VerticalLayoutGroup& v) {
    v.childControlWidth = v.childControlHeight = false;
    v.childForceExpandWidth = v.childForceExpandHeight = false;
  };
  const std::vector<VerticalCase> cases = {
      {"own sizes with spacing and padding",
       [&](VerticalLayoutGroup& v) {
         // The first child sits at 960 - 20 - 100 = 840 and the next at 840 - 10 - 100 = 730, both
         // behind the left padding of 10.
         fixed(v);
         v.spacing = 10;
         v.padding = {10, 0, 20, 0};
       },
       {Rect{10, 840, 200, 100}, Rect{10, 730, 200, 100}}},
      {"middle-centre block",
       [&](VerticalLayoutGroup& v) {
         // 375 is free below as well, so the lower child is at 375 and the upper at 375 + 100 + 10
         // = 485. Across, (540 - 200) / 2 = 170.
         fixed(v);
         v.spacing = 10;
         v.childAlignment = TextAnchor::MiddleCenter;
       },
       // total 210 in 960: 375 free above.
       {Rect{170, 485, 200, 100}, Rect{170, 375, 200, 100}}},
      {"controlled and expanded children share the height and take the width",
       [&](VerticalLayoutGroup& v) {
         // Left at the default flags on purpose, since control and expansion are what this row
         // tests. The lower child ends at y = 0 and the upper starts at 475 + 10 = 485.
         v.spacing = 10;
         v.padding = {10, 30, 0, 0};
       },
       // 960 - 210 = 750 over two children: 475 each; width 540 - 40.
       {Rect{10, 485, 500, 475}, Rect{10, 0, 500, 475}}},
      {"expanded slots without control keep the child size",
       [&](VerticalLayoutGroup& v) {
         // Has to come before the next line, because it clears the flag set there.
         fixed(v);
         v.childForceExpandHeight = true;
         // Each child stays at the top of its slot: 960 - 100 = 860, and for the second slot,
         // whose top is 960 - 485 = 475, 475 - 100 = 375.
         v.spacing = 10;
       },
       {Rect{0, 860, 200, 100}, Rect{0, 375, 200, 100}}},  // slots of 475 + 10
  };
  for (const VerticalCase& c : cases) {
    TypeRegistry reg = MakeRegistry();
    World w(reg);
    GameObject* list = w.CreateObject("list");
    list->rect().SetAnchorMin({0, 0});
    list->rect().SetAnchorMax({1, 1});
    list->rect().SetSizeDelta({0, 0});
    c.set(*list->AddComponent<VerticalLayoutGroup>());
    std::vector<GameObject*> items;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      items.push_back(w.CreateObject("item", list));
      items.back()->rect().SetSizeDelta({200, 100});
    }
    // Reads start once all children exist, because in the centred and expanded rows each further
    // child shifts the ones before it.
    for (std::size_t i = 0; i < items.size(); ++i)
      ExpectRect(c.expected[i], items[i]->rect().worldRect(),
                 std::string(c.name) + ", child " + std::to_string(i));
  }
}

TEST_F(LayoutTest, PivotAtTheTopEdgeReadsTheScreenHeight) {
  world.SetScreenSize(1080, 1920);
  GameObject* top = world.CreateObject("top");
  top->rect().SetAnchorMin({0.5f, 1});
  top->rect().SetAnchorMax({0.5f, 1});
  top->rect().SetPivot({0.5f, 1});
  // position() is the pivot's point, and both pivot and anchor are on the top edge here, so no
  // part of the object's height enters the result.
  EXPECT_FLOAT_EQ(top->rect().position().y, 1920);

  // A cell's child with its pivot on its top edge sits at the cell's top.
  GameObject* grid = FullScreen("grid");
  grid->AddComponent<GridLayoutGroup>()->cellSize = {100, 50};
  GameObject* entry = world.CreateObject("entry", grid);
  entry->rect().SetPivot({0.5f, 1});
  EXPECT_FLOAT_EQ(entry->rect().position().y, 1920);
  // The cell is 200 pixels wide at this scale and the pivot is halfway across it.
  EXPECT_FLOAT_EQ(entry->rect().position().x, 100);
}

TEST_F(LayoutTest, WorldPositionsAreScreenPixelsFromTheBottomLeft) {
  world.SetScreenSize(1080, 1920);
  GameObject* o = world.CreateObject("corner");
  o->rect().SetAnchorMin({0, 0});
  o->rect().SetAnchorMax({0, 0});
  o->rect().SetPivot({0, 0});
  o->rect().SetAnchoredPosition({10, 20});
  // The pivot is the bottom-left corner, so this is the corner itself: the anchored 10 and 20
  // doubled by the canvas scale.
  const Vector3 p = o->rect().position();
  EXPECT_FLOAT_EQ(p.x, 20);
  EXPECT_FLOAT_EQ(p.y, 40);
  // No size was set, so this is the default height of 100 units at scale 2.
  EXPECT_FLOAT_EQ(o->rect().height(), 200);
}

// A scrolled content is carried along, not placed again; whatever else changed in the same frame is
// placed as a whole layout pass would place it. Each row compares against a world built at once at
// the end position with the same change.
TEST_F(LayoutTest, AMovedContentEndsWhereAWholeLayoutPlacesIt) {
  struct Change {
    const char* name;
    // Applied once in each of the two worlds, so it must find its objects through the content it
    // is given and capture none.
    std::function<void(GameObject& content)> apply;
  };
  const std::vector<Change> changes = {
      {"only the move", [](GameObject&) {}},
      {"a child hidden", [](GameObject& c) { c.children()[1]->SetActive(false); }},
      {"a child's own part resized",
       [](GameObject& c) {
         c.children()[2]->children()[0]->rect().SetSizeDelta({30, 7});
       }},
      {"the content resized",
       [](GameObject& c) {
         c.rect().SetSizeDelta({400, 900});
       }},
  };
  auto build = [](World& w, Vector2 at) {
    GameObject* view = w.CreateObject("view");
    view->rect().SetSizeDelta({400, 300});
    GameObject* content = w.CreateObject("content", view);
    content->rect().SetSizeDelta({400, 800});
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    // Rows keep their own size, so the group decides only where they stand.
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    group->spacing = 5;
    for (int i = 0; i < 4; ++i) {
      GameObject* row = w.CreateObject("row", content);
      row->rect().SetSizeDelta({300, 50});
      GameObject* part = w.CreateObject("part", row);
      part->rect().SetSizeDelta({20, 10});
      part->rect().SetAnchoredPosition({5, 3});
    }
    content->rect().SetAnchoredPosition(at);
    return content;
  };
  for (const Change& change : changes) {
    World moved{registry};
    GameObject* content = build(moved, {0, 0});
    // Settles the rectangles at the old position. Without this pass the move would be part of the
    // first full layout and the row would compare two identical paths.
    moved.UpdateLayout();
    content->rect().SetAnchoredPosition({0, 137.5f});
    change.apply(*content);
    moved.UpdateLayout();

    World direct{registry};
    GameObject* expected = build(direct, {0, 137.5f});
    change.apply(*expected);
    direct.UpdateLayout();

    // A worklist of matching objects from both trees, which have the same shape because build and
    // the change ran on each. It grows while it is walked, hence the index loop.
    std::vector<std::pair<GameObject*, GameObject*>> pairs{{content, expected}};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      // Copies the two pointers, since emplace_back below may reallocate the vector and would
      // leave references into it dangling.
      auto [a, b] = pairs[i];
      // A hidden object's rectangle may be out of date, so it is skipped, and so are its children,
      // which are inactive in the hierarchy too.
      if (a->activeInHierarchy()) ExpectRect(b->rect().worldRect(), a->rect().worldRect(), change.name);
      for (std::size_t c = 0; c < a->children().size(); ++c)
        pairs.emplace_back(a->children()[c], b->children()[c]);
    }
  }
}

// A subtree hidden while its parent was carried along keeps its own rectangles together, so when it is
// shown again its parts are placed where a whole layout places them.
TEST_F(LayoutTest, ASubtreeHiddenWhileItsParentMovedComesBackInPlace) {
  auto build = [](World& w, Vector2 at) {
    GameObject* content = w.CreateObject("content");
    content->rect().SetSizeDelta({400, 800});
    GameObject* card = w.CreateObject("card", content);
    card->rect().SetSizeDelta({300, 100});
    GameObject* part = w.CreateObject("part", card);
    part->rect().SetSizeDelta({20, 10});
    part->rect().SetAnchoredPosition({5, 3});
    content->rect().SetAnchoredPosition(at);
    return std::pair{card, part};
  };
  World moved{registry};
  auto [card, part] = build(moved, {0, 0});
  // Gives card and part rectangles at the old place, which are the ones that must not survive the
  // move.
  moved.UpdateLayout();
  card->SetActive(false);
  card->parent()->rect().SetAnchoredPosition({0, 441});
  // This pass moves the content while the card is hidden. Without it, the move and the return
  // would be handled in one pass and the hidden case would go untested.
  moved.UpdateLayout();
  card->SetActive(true);
  moved.UpdateLayout();

  World direct{registry};
  auto [expectedCard, expectedPart] = build(direct, {0, 441});
  direct.UpdateLayout();
  ExpectRect(expectedCard->rect().worldRect(), card->rect().worldRect(), "card");
  // Checked besides the card because a card could be put right while its part stayed behind at the
  // old offset.
  ExpectRect(expectedPart->rect().worldRect(), part->rect().worldRect(), "part");
}

}  // namespace
