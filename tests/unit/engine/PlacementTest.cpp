// The landscape layout: an object's "landscape" block swapped in while the screen is wider than tall
// and out again when it is not, on the same objects and components, with every other value kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/SceneLoader.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/CaseNames.h"
#include "support/SceneProbe.h"

namespace {

using engine::GameObject;
using engine::GridLayoutGroup;
using engine::Vector2;
using testing::HasSubstr;

// A panel whose grid of two cells and its label are placed differently in landscape; the label's
// text, colour and anchors, and the panel's pivot, are the same in both.
const char* const kScene = R"({
  "landscapeReference": [960, 540],
  "objects": [{ "name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "children": [
      { "name": "Panel",
        "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                 "anchoredPosition": [0, -10], "sizeDelta": [500, 300]},
        "components": [{"type": "GridLayoutGroup", "fields": {"cellSize": [500, 100], "spacing": [0, 10],
                        "constraint": "FixedColumnCount", "constraintCount": 1}}],
        "landscape": {"rect": {"anchoredPosition": [0, -20], "sizeDelta": [900, 200]},
                      "fields": {"GridLayoutGroup": {"cellSize": [440, 90], "spacing": [20, 10],
                                                     "constraintCount": 2, "childAlignment": "UpperCenter"}}},
        "children": [{"name": "A"}, {"name": "B"}] },
      { "name": "Label",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 40]},
        "components": [{"type": "Image"},
                       {"type": "Text", "fields": {"text": "Hello", "fontSize": 18, "color": "#FF0000"}}],
        "landscape": {"rect": {"sizeDelta": [-200, 60]}, "fields": {"Text": {"fontSize": 30, "bestFit": true}}} }
    ] }]
})";

// The values the landscape block changes, gathered so that one comparison checks them together.
// The grid's childAlignment is also in that block but is not held here.
struct Look {
  Vector2 panelPos, panelSize, cell, spacing;
  int columns;
  int fontSize;
  bool bestFit;
  Vector2 labelSize;
  friend bool operator==(const Look&, const Look&) = default;
};

// Both sets repeat the numbers in kScene, in the order of Look's members, and must be changed
// together with it. The portrait bestFit is false because the scene leaves it out.
const Look kPortrait{{0, -10}, {500, 300}, {500, 100}, {0, 10}, 1, 18, false, {0, 40}};
const Look kLandscape{{0, -20}, {900, 200}, {440, 90}, {20, 10}, 2, 30, true, {-200, 60}};

// Loads a scene text into the fixture's world and reads the placed values back through paths.
// Tests set the screen size first, since that decides which layout the scene comes up in.
class PlacementTest : public padshelf_test::SceneTest {
 protected:
  // The loader finds component types such as "GridLayoutGroup" by name in the registry, so they
  // have to be registered before the first Load.
  PlacementTest() { engine::RegisterEngineTypes(registry); }

  // Writes the text to a scene file and loads that, so the real file path is exercised. Each call
  // overwrites the same file.
  engine::Result<> Load(const std::string& text = kScene) {
    return engine::LoadScene(*world, *assets, Write("scenes/placed.json", text));
  }
  // Looked up by path at every call, so after a flip these accessors return whatever is in the
  // tree now. That is what makes comparing them with earlier pointers meaningful.
  GameObject* Panel() const { return world->FindPath("/Canvas/Panel"); }
  GridLayoutGroup* Grid() const { return Panel()->GetComponent<GridLayoutGroup>(); }
  engine::Text* Label() const { return world->FindPath("/Canvas/Label")->GetComponent<engine::Text>(); }
  Look Now() const {
    const GridLayoutGroup& g = *Grid();
    return {Panel()->rect().anchoredPosition(),
            Panel()->rect().sizeDelta(),
            g.cellSize,
            g.spacing,
            g.constraintCount,
            Label()->fontSize,
            Label()->bestFit,
            world->FindPath("/Canvas/Label")->rect().sizeDelta()};
  }
  // Every object's computed rectangle, by path.
  std::vector<std::pair<std::string, engine::Rect>> Rects() const {
    // Keeps the order of the walk, so two results are equal only if the objects, their order and
    // their rectangles all are.
    std::vector<std::pair<std::string, engine::Rect>> out;
    world->ForEachObject([&](GameObject& o) { out.emplace_back(world->PathOf(o), o.rect().worldRect()); });
    return out;
  }
};

TEST_F(PlacementTest, AWideScreenShowsTheLandscapeValuesAndANarrowOneGivesThePortraitOnesBack) {
  world->SetScreenSize(540, 960);
  ASSERT_TRUE(Load()) << Load().error().message;
  // Pointers from before the first flip. The loop compares them with fresh lookups to show that a
  // flip changes values in place instead of building new components.
  const GridLayoutGroup* grid = Grid();
  const engine::Text* label = Label();
  const auto portraitRects = Rects();
  ASSERT_EQ(Now(), kPortrait);
  EXPECT_FALSE(world->landscape());

  // The order matters: two wide sizes in a row check a resize without a flip, and the later
  // entries flip back and forth. The square 800 x 800 counts as portrait, because landscape needs
  // width greater than height.
  const struct {
    int width, height;
    bool landscape;
  } screens[] = {{1920, 1080, true}, {1280, 800, true}, {800, 800, false},
                 {1280, 720, true},  {540, 960, false}, {960, 540, true}};
  for (const auto& s : screens) {
    world->SetScreenSize(s.width, s.height);
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    EXPECT_EQ(world->landscape(), s.landscape);
    EXPECT_EQ(Now(), s.landscape ? kLandscape : kPortrait);
    EXPECT_EQ(world->referenceResolution(), s.landscape ? (Vector2{960, 540}) : (Vector2{540, 960}));
    // The landscape canvas is the whole screen; the portrait one keeps its shape between bars.
    const engine::Rect canvas = world->canvasRect();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // For 800 x 800 the portrait reference of 540 x 960 is fitted to the height: the scale is 800
    // / 960 = 0.833, the canvas is 450 wide, and it starts at x = (800 - 450) / 2 = 175. At 540 x
    // 960 the scale is 1 and the bars vanish.
    EXPECT_EQ(canvas, s.landscape ? (engine::Rect{0, 0, w, h})
                                  : (engine::Rect{(w - 540 * world->canvasScale()) / 2, 0,
                                                  540 * world->canvasScale(), h}));
    // The same components, with what is not placement untouched.
    EXPECT_EQ(Grid(), grid);
    EXPECT_EQ(Label(), label);
    EXPECT_EQ(Label()->text, "Hello");
    EXPECT_EQ(Label()->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(Panel()->rect().pivot(), (Vector2{0.5f, 1}));
    EXPECT_EQ(Grid()->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
  }
  world->SetScreenSize(540, 960);
  EXPECT_EQ(Rects(), portraitRects) << "back in portrait, every rectangle is where it was";
}

TEST_F(PlacementTest, TheGridArrangesItsCellsAgainInTheFrameOfTheFlip) {
  world->SetScreenSize(960, 540);  // scale 1 in landscape
  ASSERT_TRUE(Load());
  // Read without a Tick after the load, and again below straight after the size change: the grid
  // must be arranged by the time a rectangle is asked for.
  const engine::Rect a = world->FindPath("/Canvas/Panel/A")->rect().worldRect();
  const engine::Rect b = world->FindPath("/Canvas/Panel/B")->rect().worldRect();
  EXPECT_EQ(a.width, 440);
  EXPECT_EQ(a.height, 90);
  EXPECT_EQ(b.y, a.y) << "two columns: one row";
  // Two cells of 440 and the gap of 20 fill the panel's width of 900 exactly.
  EXPECT_EQ(b.x, a.x + 440 + 20);
  world->SetScreenSize(540, 960);
  const engine::Rect b2 = world->FindPath("/Canvas/Panel/B")->rect().worldRect();
  EXPECT_EQ(b2.width, 500);
  // In one column B lies below A by a cell height of 100 and a spacing of 10. It is subtracted
  // because y grows upwards.
  EXPECT_EQ(b2.y, world->FindPath("/Canvas/Panel/A")->rect().worldRect().y - 110) << "one column again";
}

// A flip has to store the current values of the layout it leaves before it puts in those of the
// other. Restoring the values read from the file would lose what code has set since the load.
TEST_F(PlacementTest, ValuesCodeSetsInOneLayoutAreKeptForThatLayout) {
  world->SetScreenSize(540, 960);
  ASSERT_TRUE(Load());
  Panel()->rect().SetSizeDelta({500, 1234});  // a list sized from its entries, in portrait
  Panel()->rect().SetPivot({0, 1});           // a value no layout names
  world->SetScreenSize(1920, 1080);
  EXPECT_EQ(Panel()->rect().sizeDelta(), kLandscape.panelSize);
  // The landscape block does not name the pivot, so there is one value for both layouts and the
  // change made in portrait shows here too.
  EXPECT_EQ(Panel()->rect().pivot(), (Vector2{0, 1}));
  Grid()->cellSize = {300, 80};  // sized again in landscape
  world->SetScreenSize(540, 960);
  // The height set by code, 1234, comes back and not the file's 300. The cell size set in
  // landscape must not leak into portrait either.
  EXPECT_EQ(Panel()->rect().sizeDelta(), (Vector2{500, 1234}));
  EXPECT_EQ(Grid()->cellSize, kPortrait.cell);
  EXPECT_EQ(Panel()->rect().pivot(), (Vector2{0, 1}));
  world->SetScreenSize(1920, 1080);
  EXPECT_EQ(Grid()->cellSize, (Vector2{300, 80}));
}

TEST_F(PlacementTest, ASceneLoadedOrCopiedOnAWideScreenComesInLandscapeAndFlipsBackToItsOwnValues) {
  world->SetScreenSize(540, 960);
  ASSERT_TRUE(Load());
  world->SetScreenSize(1920, 1080);
  // The copy is made while the panel holds landscape values, so it must also take over the
  // portrait set; otherwise it would have nothing to flip back to.
  GameObject* copy = world->Instantiate(*Panel(), world->FindPath("/Canvas"));
  EXPECT_EQ(copy->GetComponent<GridLayoutGroup>()->cellSize, kLandscape.cell);
  world->SetScreenSize(540, 960);
  EXPECT_EQ(copy->GetComponent<GridLayoutGroup>()->cellSize, kPortrait.cell);
  EXPECT_EQ(copy->rect().sizeDelta(), kPortrait.panelSize);

  // A second world that is wide before its scene loads.
  world.reset();
  // A new world knows nothing of the old one's screen, reference or assets, so each is given again
  // before the load.
  world = std::make_unique<engine::World>(registry);
  world->Provide<engine::Assets>(assets.get());
  // The same reference as in the scene, but set beforehand, so that the world is already in
  // landscape while the objects are being created.
  world->SetLandscapeReference(Vector2{960, 540});
  world->SetScreenSize(1280, 800);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Now(), kLandscape);
  world->SetScreenSize(540, 960);
  EXPECT_EQ(Now(), kPortrait);
}

TEST_F(PlacementTest, AComponentRemovedSinceTheLoadLeavesTheOthersPlaced) {
  world->SetScreenSize(540, 960);
  ASSERT_TRUE(Load());
  GameObject* label = world->FindPath("/Canvas/Label");
  // Image comes before Text in the label's component list. A placement that remembered its
  // component by position would miss the Text once the Image is gone.
  world->DestroyImmediate(label->GetComponent<engine::Image>());
  world->SetScreenSize(1920, 1080);
  EXPECT_EQ(Label()->fontSize, 30);
  world->SetScreenSize(540, 960);
  EXPECT_EQ(Label()->fontSize, 18);
}

TEST_F(PlacementTest, AMinimisedWindowAndASceneWithoutALandscapeReferenceKeepTheirLayout) {
  world->SetScreenSize(1920, 1080);
  ASSERT_TRUE(Load());
  // The stamp is compared before and after, so a flip to portrait and back within the call would
  // show up as well.
  const unsigned flips = world->placementStamp();
  // 0 x 0 is not wider than tall and would count as portrait by the usual rule; an empty size has
  // to leave the layout as it is.
  world->SetScreenSize(0, 0);
  EXPECT_TRUE(world->landscape());
  EXPECT_EQ(world->placementStamp(), flips);
  // Without a reference even 1920 x 1080 shows the portrait values, so those must have been kept
  // although the scene was loaded in landscape.
  world->SetLandscapeReference(std::nullopt);
  world->SetScreenSize(1920, 1080);
  EXPECT_FALSE(world->landscape()) << "one layout for every screen";
  EXPECT_EQ(Now(), kPortrait);
}

// One landscape block that must be refused, with a part of the message it must give.
struct BadBlock {
  std::string name;
  std::string block;
  std::string message;
};
// GoogleTest finds this overload by argument lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const BadBlock& c, std::ostream* os) { *os << c.name; }

class PlacementErrorTest : public PlacementTest, public testing::WithParamInterface<BadBlock> {};

TEST_P(PlacementErrorTest, IsRefusedWithItsPointer) {
  // The block is pasted in as JSON text after a lone object with a Text component, which is why
  // the expected pointers start at /objects/0/landscape.
  const std::string scene =
      R"({"objects": [{"name": "Label", "components": [{"type": "Text"}], "landscape": )" + GetParam().block +
      "}]}";
  auto loaded = Load(scene);
  ASSERT_FALSE(loaded);
  EXPECT_THAT(loaded.error().message, HasSubstr(GetParam().message));
  // The object itself is valid, so finding nothing at its path shows that the load was undone as a
  // whole.
  EXPECT_EQ(world->FindPath("/Label"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PlacementErrorTest,
    testing::Values(
        BadBlock{"ATextIsNoPlacement", R"({"fields": {"Text": {"text": "Hola"}}})",
                 "/objects/0/landscape/fields/Text/text: 'text' of Text is not a placement field"},
        BadBlock{"NorIsAColour", R"({"fields": {"Text": {"color": "#FFFFFF"}}})", "is not a placement field"},
        BadBlock{"AComponentTheObjectLacks", R"({"fields": {"Image": {"fontSize": 3}}})",
                 "the object has no 'Image' component to place"},
        BadBlock{"AnUnknownRectKey", R"({"rect": {"z": 3}})", "/objects/0/landscape/rect/z: unknown key"},
        BadBlock{"AWrongValue", R"({"fields": {"Text": {"fontSize": "big"}}})",
                 "/landscape/fields/Text/fontSize"},
        BadBlock{"AnUnknownKey", R"({"active": false})", "a landscape block takes rect, fields"}),
    padshelf_test::CaseNamer());

TEST_F(PlacementTest, ALandscapeReferenceIsWiderThanTall) {
  // The scene has no objects at all: the reference is checked by itself, even if nothing would use
  // it.
  auto loaded = Load(R"({"landscapeReference": [540, 960], "objects": []})");
  ASSERT_FALSE(loaded);
  EXPECT_THAT(loaded.error().message,
              HasSubstr("/landscapeReference: a landscape reference is wider than tall"));
}

}  // namespace
