// The layout check on small scenes with the system's fonts: each kind of finding is found (a table
// of scenes), a clean scene and a label hidden under a pop-up give none, and the focus check finds
// a button the pad cannot reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/Input.h"
#include "desktop/LayoutCheck.h"
#include "desktop/TextLayout.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/CaseNames.h"
#include "support/ScreenBox.h"
#include "support/SuiteFonts.h"

using namespace engine;
using desktop::LayoutFinding;
using desktop::LayoutProblem;

namespace {

// Returning the registry by value, already filled, lets the fixture use it as a member
// initialiser, so the engine's types are registered before the world is built from it.
TypeRegistry MakeRegistry() {
  TypeRegistry r;
  RegisterEngineTypes(r);
  return r;
}

// A scene on the 540 x 960 screen at scale 1; rectangles in screen pixels, y up.
struct Scene {
  // Held by reference: the scene only places objects, so the world must outlive it.
  World& world;
  // A build function may change this, so it has to be read after the build has run, as the table's
  // test does.
  std::string language = "English";

  // The rectangle is x, y, width, height, and stays in screen pixels for a child too: a label that
  // fills its button repeats the button's numbers. Without a parent the object is found at
  // "/name", with one at "/parent/name".
  GameObject* Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
    return padshelf_test::PlaceBox(world, name, r, parent);
  }
  // Centred text matters to the cases below: where the glyphs lie follows from the middle of the
  // box, not its left edge. The component is returned so that a case can change wrapping, best fit
  // or alignment afterwards.
  Text* Label(const std::string& name, Rect r, const std::string& text, int size,
              GameObject* parent = nullptr) {
    auto* t = Box(name, r, parent)->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
  }
  Button* ButtonAt(const std::string& name, Rect r, GameObject* parent = nullptr) {
    GameObject* o = Box(name, r, parent);
    o->AddComponent<Image>();
    return o->AddComponent<Button>();
  }
};

// One row of the table: build fills an empty scene, and the check must then report the problem at
// exactly this path, with a text that contains detail.
struct LabelCase {
  const char* name;
  std::function<void(Scene&)> build;
  LayoutProblem problem;
  const char* path;    // the object the finding names
  const char* detail;  // a part of its text
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LabelCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class LayoutCheckTest : public testing::Test {
 protected:
  // The fonts are loaded once for a whole suite, not for each test. LabelFindingTest is a suite of
  // its own, so it loads and unloads them again through the same static pointer.
  static void SetUpTestSuite() { padshelf_test::LoadSuiteFonts(fonts_); }
  static void TearDownTestSuite() { padshelf_test::UnloadSuiteFonts(fonts_); }

  // Each call lays the text out with a fresh TextLayout over the shared fonts, so a test can check
  // the same scene twice with different settings.
  std::vector<LayoutFinding> Check(const std::string& language = "English",
                                   const desktop::LayoutCheckSettings& settings = {}) {
    desktop::TextLayout layout(*fonts_);
    return desktop::CheckLabels(world, layout, language, settings);
  }
  // Gives one line a finding and an empty string for none. Tests for a clean scene compare with ""
  // so that a failure prints the unwanted findings themselves.
  static std::string Show(const std::vector<LayoutFinding>& findings) {
    std::string out;
    // "test" fills the place of the language and "scene" that of the state, so a line reads
    // "layout: test: /list/entry: text crosses the picture /bar [scene]". The searches below rely
    // on the path, a colon and the detail standing side by side.
    for (const LayoutFinding& f : findings) out += desktop::FindingLine("test", f, "scene") + "\n";
    return out;
  }

  static desktop::FontLibrary* fonts_;
  // These three must stay in this order: members are initialised as declared, the world takes the
  // registry and the scene takes the world.
  TypeRegistry registry = MakeRegistry();
  World world{registry};
  Scene scene{world};
};

desktop::FontLibrary* LayoutCheckTest::fonts_ = nullptr;

// The base is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in testing::Test a second time.
class LabelFindingTest : public LayoutCheckTest, public testing::WithParamInterface<LabelCase> {};

TEST_P(LabelFindingTest, IsFoundWithThePathAndWhatIsWrong) {
  const LabelCase& c = GetParam();
  c.build(scene);
  const std::vector<LayoutFinding> findings = Check(scene.language);
  // One matching finding is enough, and others beside it do not fail the case. The path must be
  // equal, while the detail need only be contained, so a row can leave out measured numbers.
  const bool found = std::any_of(findings.begin(), findings.end(), [&](const LayoutFinding& f) {
    return f.problem == c.problem && f.path == c.path && f.detail.find(c.detail) != std::string::npos;
  });
  EXPECT_TRUE(found) << "wanted " << desktop::ProblemName(c.problem) << " at " << c.path << " (" << c.detail
                     << "), found:\n"
                     << Show(findings);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LabelFindingTest,
    testing::Values(
        LabelCase{
            "ALongLineRunsPastItsBox",
            [](Scene& s) {
              // Overflow keeps the text on one line instead of wrapping it: 24 characters at size
              // 24 would have only 5 px each in the 120 px box.
              s.Label("caption", {20, 400, 120, 40}, "Kostenpflichtig und mehr", 24)->horizontalOverflow =
                  HorizontalWrapMode::Overflow;
            },
            LayoutProblem::Overflow, "/caption", "text overflows its box: \"Kostenpflichtig und mehr\""},
        LabelCase{"WrappedLinesBelowTheBoxAreCutOff",
                  [](Scene& s) {
                    // The text wraps at 200 px into more lines than a 40 px box can hold at size
                    // 24, so the first is shown and later ones are lost.
                    s.Label("body", {20, 400, 200, 40}, "one two three four five six seven eight nine", 24);
                  },
                  LayoutProblem::CutOff, "/body", "text is cut off below its box"},
        LabelCase{"ABoxTooShortForOneLineShowsNothing",
                  [](Scene& s) {
                    // At 20 px the box is lower than a single line of size 24, which gives the
                    // same problem as the case above but another message.
                    s.Label("strip", {20, 400, 300, 20}, "Too tall for its box", 24);
                  },
                  LayoutProblem::CutOff, "/strip", "shows no line in a 300x20 px box"},
        LabelCase{"AKatakanaWordBrokenAcrossLines",
                  [](Scene& s) {
                    // The word has eight full-width characters, about 192 px at size 24, so a 110
                    // px line holds four and the break must fall inside it. The 200 px height
                    // leaves room for the second line, so nothing is cut off.
                    s.language = "Japanese";
                    s.Label("category", {20, 400, 110, 200}, "シミュレーション", 24);
                  },
                  LayoutProblem::WordBreak, "/category", "text breaks inside a word"},
        LabelCase{"BestFitShrinksBelowTheMinimum",
                  [](Scene& s) {
                    Text* t = s.Label("shop", {20, 400, 100, 30}, "Zusatzleistungen", 24);
                    t->bestFit = true;
                    // The lower bound of 8 lets best fit go under the 14 px minimum: sixteen
                    // characters in 100 px leave about 6 px each.
                    t->minSize = 8;
                    t->maxSize = 24;
                  },
                  LayoutProblem::BelowMinimum, "/shop", "below the 14 px minimum"},
        LabelCase{"ASmallFixedSizeIsBelowTheMinimum",
                  [](Scene& s) {
                    // The box has room to spare and best fit is not switched on, so the requested
                    // size alone causes the finding.
                    s.Label("fine", {20, 400, 300, 40}, "Fine print", 10);
                  },
                  LayoutProblem::BelowMinimum, "/fine", "asks for 10 px, below the 14 px minimum"},
        LabelCase{"TwoLabelsOverlap",
                  [](Scene& s) {
                    // The boxes are centred at x 170 and 270 and differ by 10 px in height, so the
                    // centred texts themselves meet. The finding is expected at the second label
                    // and names the first.
                    s.Label("first", {20, 400, 300, 40}, "Ganz links", 24);
                    s.Label("second", {120, 410, 300, 40}, "Etwas weiter", 24);
                  },
                  LayoutProblem::Overlap, "/second", "text overlaps the text of /first"},
        LabelCase{"ALabelRunsIntoAButton",
                  [](Scene& s) {
                    // The label is no child of the button, whose left edge at 200 lies inside the
                    // label's box of 20 to 280. A button's own label may lie on it, as the clean
                    // scene shows.
                    s.ButtonAt("play", {200, 400, 100, 60});
                    s.Label("caption", {20, 400, 260, 60}, "A long caption here", 24);
                  },
                  LayoutProblem::Overlap, "/caption", "text runs into the button /play"},
        LabelCase{"ALabelSpillsOutOfItsButton",
                  [](Scene& s) {
                    Button* b = s.ButtonAt("paid", {200, 400, 100, 50});
                    // The label's box runs from 170 to 330 but its button only from 200 to 300.
                    // The text is thus measured against the button, not just against its own box.
                    s.Label("Label", {170, 400, 160, 50}, "Επί πληρωμή", 24, &b->gameObject());
                  },
                  LayoutProblem::Overflow, "/paid/Label", "text spills out of its button /paid"},
        LabelCase{"ABadgeCrossesTheText",
                  [](Scene& s) {
                    Button* b = s.ButtonAt("paid", {100, 400, 300, 60});
                    // The badge covers x 300 to 330 inside the button, and the text centred at 250
                    // reaches into it. Both are children of the button, yet the finding belongs to
                    // the label.
                    s.Box("badge", {300, 420, 30, 30}, &b->gameObject())->AddComponent<Image>();
                    s.Label("Label", {100, 400, 300, 60}, "Kostenpflichtig", 24, &b->gameObject());
                  },
                  LayoutProblem::Overlap, "/paid/Label", "text crosses the picture /paid/badge"},
        LabelCase{
            "ALabelPastTheScreensEdge",
            [](Scene& s) {
              // Left alignment starts the text at 480, so only 60 px remain before the screen ends
              // at 540.
              s.Label("edge", {480, 400, 200, 40}, "Beyond the edge", 24)->alignment = TextAnchor::MiddleLeft;
            },
            LayoutProblem::OffScreen, "/edge", "text lies outside the screen"}),
    padshelf_test::CaseNamer());

TEST_F(LayoutCheckTest, ACleanSceneHasNoFindings) {
  Button* play = scene.ButtonAt("play", {170, 400, 200, 60});
  scene.Label("Label", {170, 400, 200, 60}, "Play", 24, &play->gameObject());
  Button* quit = scene.ButtonAt("quit", {170, 300, 200, 60});
  scene.Label("Label", {170, 300, 200, 60}, "Leave", 24, &quit->gameObject());
  scene.Label("title", {20, 800, 500, 60}, "A catalogue of games", 32);
  scene.Label("wrapped", {20, 600, 500, 120}, "ゲームのカタログ", 28);
  // A list entry half scrolled out of its view: its text is measured against the whole entry.
  GameObject* view = scene.Box("view", {20, 100, 500, 150});
  view->AddComponent<Mask>();
  // The entry spans y 50 to 150 and the view starts at 100, so the middle of the text lies right
  // on the view's lower edge.
  Button* entry = scene.ButtonAt("entry", {20, 50, 500, 100}, view);
  scene.Label("Label", {20, 50, 500, 100}, "Half shown", 24, &entry->gameObject());
  EXPECT_EQ(Show(Check("Japanese")), "");
}

TEST_F(LayoutCheckTest, LabelsUnderAPopUpAreNotChecked) {
  // Alone, this label would be reported as overflowing, as in the table, so an empty result shows
  // that the pop-up took it out of the check.
  scene.Label("under", {20, 400, 120, 40}, "Far too long for this box", 24)->horizontalOverflow =
      HorizontalWrapMode::Overflow;
  GameObject* popup = scene.Box("popup", world.canvasRect());
  // The picture fills the whole canvas but is partly transparent: an alpha of 0.6 is enough for
  // what lies under it to be left out.
  popup->AddComponent<Image>()->color = Color{0, 0, 0, 0.6f};
  scene.Label("title", {20, 600, 500, 60}, "Settings", 28, popup);
  EXPECT_EQ(Show(Check()), "");
}

TEST_F(LayoutCheckTest, AFixedSizeAtTheFloorWhoseBestFitFitsIsClean) {
  Text* roomy = scene.Label("roomy", {20, 400, 500, 60}, "Short", 24);
  roomy->bestFit = true;
  roomy->minSize = 14;
  roomy->maxSize = 24;
  // The minimum itself is allowed: 14 is not below 14. The label above may shrink to 14 but has
  // room for its full size.
  scene.Label("floor", {20, 300, 500, 60}, "At the floor", 14);
  EXPECT_EQ(Show(Check()), "");
}

// A bar at the foot over a scrolling list: the entries under it are out of sight as entries scrolled
// past the viewport are (the input scrolls the focus clear of it); a fixed row under it is covered.
TEST_F(LayoutCheckTest, ScrollContentUnderTheFootBarIsOutOfSightButAFixedRowIsNot) {
  GameObject* list = scene.Box("list", {20, 0, 250, 500});
  list->AddComponent<Mask>();
  list->AddComponent<ScrollRect>();
  // The text is centred at y 40, under the bar's top edge at 44, while the next entry starts at
  // 100 and is clear of it.
  scene.Label("entry", {20, 20, 250, 40}, "Last entry", 24, list);
  scene.Label("above", {20, 100, 250, 40}, "Shown entry", 24, list);
  scene.ButtonAt("fixed", {290, 20, 200, 40});
  scene.Label("Label", {290, 20, 200, 40}, "Done", 24, world.FindPath("/fixed"));
  scene.Box("bar", {0, 0, 540, 44})->AddComponent<Image>();

  desktop::LayoutCheckSettings settings;
  // This equals the height of the bar placed above; the two have to change together.
  settings.coveredFoot = 44;
  const std::string covered = Show(Check("English", settings));
  EXPECT_EQ(covered.find("/list/"), std::string::npos) << covered;
  EXPECT_NE(covered.find("/fixed/Label: text crosses the picture /bar"), std::string::npos) << covered;
  // Without a covered foot the entry is found: the rule is the bar's alone.
  EXPECT_NE(Show(Check()).find("/list/entry: text crosses the picture /bar"), std::string::npos);
}

// A toast drawn over a list hides part of an entry for a few seconds; the same picture as a part of
// the screen runs into it.
TEST_F(LayoutCheckTest, AToastOverALabelHidesItAndIsCheckedItself) {
  // The text is centred at y 200, exactly the toast's top edge, so the lower half of the line is
  // covered.
  scene.Label("entry", {20, 180, 500, 40}, "An entry under the toast", 24);
  GameObject* toast = scene.Box("toast", {20, 100, 500, 100});
  toast->AddComponent<Image>();
  scene.Label("line", {30, 110, 100, 40}, "Opening in your browser", 24, toast)->horizontalOverflow =
      HorizontalWrapMode::Overflow;

  desktop::LayoutCheckSettings settings;
  // Notices are named by path. The toast's own label is still checked and must be reported for
  // overflowing.
  settings.notices = {"/toast"};
  const std::string found = Show(Check("English", settings));
  EXPECT_EQ(found.find("/entry"), std::string::npos) << found;
  EXPECT_NE(found.find("/toast/line: text overflows its box"), std::string::npos) << found;
  settings.notices.clear();
  EXPECT_NE(Show(Check("English", settings)).find("/entry: text crosses the picture /toast"),
            std::string::npos);
}

TEST_F(LayoutCheckTest, ABreakInsideAWordIsFoundOnlyThere) {
  desktop::TextLayout layout(*fonts_);
  desktop::LayoutRequest request;
  request.size = 24;
  request.width = 120;
  request.height = 400;
  request.text = "Gamepad games";  // breaks at the space
  // Layout and BreakInsideWord work as a pair here: the second reads the lines made by the first
  // and gives nullopt when each break falls between words.
  EXPECT_EQ(desktop::BreakInsideWord(*layout.Layout(request)), std::nullopt);
  request.text = "Emulatoren";  // one word too long for the line
  request.width = 60;
  EXPECT_NE(desktop::BreakInsideWord(*layout.Layout(request)), std::nullopt);
}

TEST_F(LayoutCheckTest, AButtonTheFocusCannotReachIsFound) {
  desktop::Input input(world);
  scene.ButtonAt("top", {170, 700, 200, 60});
  // A small button centred on a large one: every move towards them picks the large one first, and
  // from there the small one lies in no direction.
  scene.ButtonAt("card", {70, 200, 400, 300});
  scene.ButtonAt("star", {245, 325, 50, 50});
  const std::vector<LayoutFinding> findings = desktop::CheckFocus(world, input);
  // An assertion, not an expectation, because the lines below index the first finding.
  ASSERT_EQ(findings.size(), 1u) << Show(findings);
  EXPECT_EQ(findings[0].problem, LayoutProblem::Unreachable);
  EXPECT_EQ(findings[0].path, "/star");
}

TEST_F(LayoutCheckTest, EveryButtonOfAGridIsReachable) {
  desktop::Input input(world);
  // Columns start at x 40, 200 and 360 and rows at y 200, 360 and 520, which leaves 40 px between
  // buttons and keeps the grid on the screen.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      scene.ButtonAt("b" + std::to_string(row) + std::to_string(column),
                     {40.0f + 160.0f * column, 200.0f + 160.0f * row, 120, 120});
  EXPECT_EQ(Show(desktop::CheckFocus(world, input)), "");
}

TEST(LayoutFindingTest, TheLineNamesLanguagePathWhatAndState) {
  const LayoutFinding f{LayoutProblem::Overflow, "/Canvas/x", "text overflows its box: \"a\""};
  EXPECT_EQ(desktop::FindingLine("Greek", f, "menu"),
            "layout: Greek: /Canvas/x: text overflows its box: \"a\" [menu]");
}

}  // namespace
