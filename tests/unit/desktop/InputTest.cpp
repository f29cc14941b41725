// Front-end input: synthetic SDL events (mouse, touch, wheel, keys, gamepad) reach the right
// buttons, scroll views, back key and gamepad focus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "desktop/Input.h"
#include "engine/EngineTypes.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FirstFocus.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PadShortcut.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/Recorder.h"
#include "support/ScreenBox.h"

using namespace engine;
using desktop::Direction;
using desktop::Input;
using padshelf_test::Journal;
using testing::ElementsAre;

namespace {

TypeRegistry MakeRegistry() {
  TypeRegistry r;
  RegisterEngineTypes(r);
  return r;
}

class InputTest : public ::testing::Test {
 protected:
  TypeRegistry registry = MakeRegistry();
  World world{registry};
  Input input{world};
  // Clicks per button, filled by the listeners ButtonBox adds. Reading a missing button with []
  // adds it with a zero, so size() also counts buttons that a test has merely looked up.
  std::map<const Button*, int> presses;

  // An object at a rectangle in screen pixels (the screen is 540 × 960 at scale 1).
  GameObject* Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
    return padshelf_test::PlaceBox(world, name, r, parent);
  }
  Button* ButtonBox(const std::string& name, Rect r, GameObject* parent = nullptr) {
    auto* b = Box(name, r, parent)->AddComponent<Button>();
    // The button pointer is captured by value as the key, so buttons that share a name are still
    // counted apart.
    b->onClick.AddListener([this, b] { ++presses[b]; });
    return b;
  }
  // A full-screen background that blocks what lies below it, as a screen's or a pop-up's does.
  GameObject* Layer(const std::string& name) {
    // A later layer is expected to lie above an earlier one, so tests create the covering screen
    // after the one it covers.
    GameObject* o = Box(name, world.canvasRect());
    o->AddComponent<Image>();
    return o;
  }

  // ---- events; points are in screen pixels, y up ----
  void Mouse(Uint32 type, Vector2 p) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events keep their positions in different members of the SDL event union,
    // so the right one must be filled. SDL counts y from the top: a point at y 150 is sent as 960
    // - 150 = 810.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<Sint32>(p.x);
      e.motion.y = static_cast<Sint32>(960 - p.y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<Sint32>(p.x);
      e.button.y = static_cast<Sint32>(960 - p.y);
    }
    input.HandleEvent(e);
  }
  void Finger(Uint32 type, Vector2 p, SDL_FingerID finger = 7) {
    SDL_Event e{};
    e.type = type;
    // The default finger is 7 throughout; tests pass another id to play a second finger.
    e.tfinger.fingerId = finger;
    // SDL gives touch positions as shares of the window with y down, so (150, 250) is sent as
    // about (0.278, 0.740).
    e.tfinger.x = p.x / 540;
    e.tfinger.y = 1 - p.y / 960;
    input.HandleEvent(e);
  }
  enum class Kind { Mouse, Touch };
  void Down(Kind k, Vector2 p) {
    k == Kind::Mouse ? Mouse(SDL_MOUSEBUTTONDOWN, p) : Finger(SDL_FINGERDOWN, p);
  }
  void Move(Kind k, Vector2 p) { k == Kind::Mouse ? Mouse(SDL_MOUSEMOTION, p) : Finger(SDL_FINGERMOTION, p); }
  void Up(Kind k, Vector2 p) { k == Kind::Mouse ? Mouse(SDL_MOUSEBUTTONUP, p) : Finger(SDL_FINGERUP, p); }
  void Wheel(float steps, Vector2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // SDL carries whole and precise wheel steps side by side, and both are filled so that they
    // agree; a fractional step would be cut to a whole one in the first.
    e.wheel.y = static_cast<Sint32>(steps);
    e.wheel.preciseY = steps;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = static_cast<Sint32>(at.x);
    e.wheel.mouseY = static_cast<Sint32>(960 - at.y);
    input.HandleEvent(e);
  }
  void Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    // SDL marks the key-downs of a held key with this flag, while a gamepad button event has none,
    // so Pad below takes no such argument.
    e.key.repeat = repeat ? 1 : 0;
    input.HandleEvent(e);
  }
  void Pad(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    input.HandleEvent(e);
  }
  void Tap(SDL_GameControllerButton button) {
    Pad(button, true);
    Pad(button, false);
  }
  // Sends one reading of an axis. The input gets no release event from a stick, so a test has to
  // send a share of 0 to let go.
  void Stick(SDL_GameControllerAxis axis, float share) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(share * 32767);
    input.HandleEvent(e);
  }
};

// ---- pointer presses ----

TEST_F(InputTest, APressHappensOnReleaseInsideTheSameButton) {
  Button* a = ButtonBox("a", {100, 100, 100, 100});
  Button* b = ButtonBox("b", {300, 100, 100, 100});
  struct Case {
    const char* what;
    Vector2 down, up;
    int pressesA, pressesB;
  };
  // Both buttons span y 100 to 200, a from x 100 to 200 and b from 300 to 400. So (150, 150) and
  // (160, 140) are on a, (350, 150) is on b, and (250, 400) is on neither.
  const Case cases[] = {
      {"released inside", {150, 150}, {160, 140}, 1, 0},
      {"released outside", {150, 150}, {250, 400}, 0, 0},
      {"released on another button", {150, 150}, {350, 150}, 0, 0},
      {"pressed outside, released inside", {250, 400}, {150, 150}, 0, 0},
  };
  for (Kind kind : {Kind::Mouse, Kind::Touch}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (kind == Kind::Mouse ? " (mouse)" : " (touch)"));
      // The buttons serve all the cases and both pointer kinds, so counts from the previous case
      // must not carry over.
      presses.clear();
      Down(kind, c.down);
      EXPECT_EQ(presses[a], 0) << "nothing is pressed before the release";
      // The pointer moves to the release point first, as a real one does, so hover and hold are up
      // to date when the release comes.
      Move(kind, c.up);
      Up(kind, c.up);
      EXPECT_EQ(presses[a], c.pressesA);
      EXPECT_EQ(presses[b], c.pressesB);
    }
  }
}

TEST_F(InputTest, ButtonStatesFollowHoverAndHold) {
  Button* a = ButtonBox("a", {100, 100, 100, 100});
  // The mouse walks through hover, hold, leaving, returning and release, so each expectation
  // depends on the steps before it. A held press that leaves the button is suspended, not lost:
  // coming back shows Pressed again.
  Mouse(SDL_MOUSEMOTION, {150, 150});
  EXPECT_EQ(a->state(), Button::State::Highlighted);
  Mouse(SDL_MOUSEBUTTONDOWN, {150, 150});
  EXPECT_EQ(a->state(), Button::State::Pressed);
  Mouse(SDL_MOUSEMOTION, {400, 400});  // held, but off the button
  EXPECT_EQ(a->state(), Button::State::Normal);
  Mouse(SDL_MOUSEMOTION, {150, 150});
  EXPECT_EQ(a->state(), Button::State::Pressed);
  Mouse(SDL_MOUSEBUTTONUP, {150, 150});
  EXPECT_EQ(a->state(), Button::State::Highlighted);
  Mouse(SDL_MOUSEMOTION, {400, 400});
  EXPECT_EQ(a->state(), Button::State::Normal);

  // The same press by finger ends in Normal where the mouse ended in Highlighted, because no
  // pointer remains over the button once the finger lifts.
  Finger(SDL_FINGERDOWN, {150, 150});
  EXPECT_EQ(a->state(), Button::State::Pressed);
  Finger(SDL_FINGERUP, {150, 150});
  EXPECT_EQ(a->state(), Button::State::Normal) << "a finger leaves no hover behind";
}

TEST_F(InputTest, OnlyTheFingerThatPressedMovesOrReleasesThePointer) {
  Button* a = ButtonBox("a", {100, 100, 100, 100});
  Finger(SDL_FINGERDOWN, {150, 150});
  // Finger 7 holds the press, so neither finger 8 nor the mouse may take the pointer off the
  // button, though both move to a point outside it.
  Finger(SDL_FINGERMOTION, {400, 400}, 8);
  Mouse(SDL_MOUSEMOTION, {400, 400});
  EXPECT_EQ(a->state(), Button::State::Pressed) << "another finger and the mouse leave the touch alone";
  // This release lies on the button, so it would count as a press if the finger's id were ignored.
  Finger(SDL_FINGERUP, {150, 150}, 8);
  EXPECT_EQ(presses[a], 0);
  // The first finger still steers the pointer after the others' events: it leaves the button,
  // comes back, and its own release presses.
  Finger(SDL_FINGERMOTION, {400, 400});
  EXPECT_EQ(a->state(), Button::State::Normal);
  Finger(SDL_FINGERMOTION, {150, 150});
  Finger(SDL_FINGERUP, {150, 150});
  EXPECT_EQ(presses[a], 1);
}

// ---- scroll views ----

// ---- a screen pressed in the frame it appears ----

// A recorder whose Start shows the object it names (a pop-up over its screen).
struct ShowsOnStart : padshelf_test::Recorder {
  // The base Start runs first, so "s.Start" is in the journal before the pop-up appears. With no
  // object named, nothing more happens.
  void Start() override {
    Recorder::Start();
    if (GameObject* o = other.get()) o->SetActive(true);
  }
  static void Describe(TypeInfo<ShowsOnStart>&) {}
};

class FreshScreenTest : public InputTest {
 protected:
  // A screen shown since the last frame, its Start still to come, with a button and a hidden pop-up
  // over it that the Start shows when `coverOnStart`.
  Button* ShowFreshScreen(bool coverOnStart) {
    // The screen is hidden again before the first tick, so its Start has not run when the test
    // begins. The journal is cleared after that tick to drop what building it recorded; the final
    // SetActive then records OnEnable and leaves Start pending.
    screen = Box("screen", world.canvasRect());
    auto* s = screen->AddComponent<ShowsOnStart>();
    s->label = "s";
    Button* go = Box("go", {100, 100, 100, 100}, screen)->AddComponent<Button>();
    go->onClick.AddListener([] { Journal().push_back("press"); });
    GameObject* cover = Layer("cover");
    cover->SetActive(false);
    // The cover is made after the screen and is not its child, so it lies over the button once
    // shown. Without `coverOnStart` nothing ever shows it.
    if (coverOnStart) s->other = cover;
    screen->SetActive(false);
    world.Tick(1.0f / 60);
    Journal().clear();
    screen->SetActive(true);
    return go;
  }
  GameObject* screen = nullptr;
};

TEST_F(FreshScreenTest, ItsComponentsStartBeforeAPressReachesThem) {
  enum class Route { Mouse, Touch, GamepadA };
  // The three routes reach the button through different code, and none may click before the
  // screen's Start has run. No tick comes between showing the screen and the press, so the input
  // itself has to see to that.
  for (Route route : {Route::Mouse, Route::Touch, Route::GamepadA}) {
    SCOPED_TRACE(static_cast<int>(route));
    Button* go = ShowFreshScreen(false);
    if (route == Route::GamepadA) {
      // The button is focused by hand because a gamepad press goes to the focus, not to a point.
      input.SetFocus(go);
      Tap(SDL_CONTROLLER_BUTTON_A);
    } else {
      const Kind kind = route == Route::Mouse ? Kind::Mouse : Kind::Touch;
      Down(kind, {150, 150});
      Up(kind, {150, 150});
    }
    EXPECT_THAT(Journal(), ElementsAre("s.OnEnable", "s.Start", "press"));
    // Removes this round's screen so that the next round's is again the one under the pointer.
    world.DestroyImmediate(screen);
  }
}

TEST_F(FreshScreenTest, APopUpItsStartShowsTakesThePointer) {
  ShowFreshScreen(true);
  // The point is on the screen's button, yet the journal ends without "press": the Start has to
  // run before the input looks for what lies under the pointer, or it would find the button that
  // the pop-up is about to cover.
  Down(Kind::Mouse, {150, 150});
  Up(Kind::Mouse, {150, 150});
  EXPECT_THAT(Journal(), ElementsAre("s.OnEnable", "s.Start"));
}

class ScrollInputTest : public InputTest {
 protected:
  // A 540 × 400 view at the bottom of the screen, its 1000-high content pinned to its top, and a
  // button on the content's visible part.
  void SetUp() override {
    GameObject* view = Box("view", {0, 0, 540, 400});
    view->AddComponent<Mask>();
    scroll = view->AddComponent<ScrollRect>();
    // The content hangs from the view's top edge by its anchors and pivot. It is 1000 high, so it
    // spans y -600 to 400 and can scroll by 600; the card covers 200 to 300.
    content = world.CreateObject("content", view);
    content->rect().SetAnchorMin({0, 1});
    content->rect().SetAnchorMax({1, 1});
    content->rect().SetPivot({0.5f, 1});
    content->rect().SetSizeDelta({0, 1000});
    scroll->content = content;
    scroll->horizontal = false;
    // One wheel step moves the content by 40 px, which the wheel test's numbers rest on.
    scroll->scrollSensitivity = 40;
    card = ButtonBox("card", {100, 200, 200, 100}, content);
    world.Tick(1.0f / 60);  // Start
  }
  float ContentTop() const { return content->rect().worldRect().yMax(); }

  ScrollRect* scroll = nullptr;
  GameObject* content = nullptr;
  Button* card = nullptr;
};

TEST_F(ScrollInputTest, ADragScrollsTheViewAndCancelsThePress) {
  // The mouse and the finger must behave alike, so the second round starts from the top again: the
  // first leaves the content 100 px up.
  for (Kind kind : {Kind::Mouse, Kind::Touch}) {
    SCOPED_TRACE(kind == Kind::Mouse ? "mouse" : "touch");
    scroll->SetVerticalNormalizedPosition(1);
    presses.clear();
    const float top = ContentTop();
    Down(kind, {150, 250});
    // The first move is already far enough to become a drag. The distance covered before that
    // counts too, so the content ends the full 100 px up and not short by the threshold.
    Move(kind, {150, 290});
    Move(kind, {150, 350});  // 100 px up, along the finger
    EXPECT_FLOAT_EQ(ContentTop(), top + 100);
    // The card has moved along to y 300 to 400 and the finger at 350 is still on it. The release
    // would therefore press it if the drag had not cancelled the press.
    EXPECT_EQ(card->state(), Button::State::Normal);
    Up(kind, {150, 350});
    EXPECT_EQ(presses[card], 0);
    EXPECT_FALSE(scroll->dragging());
  }
}

TEST_F(ScrollInputTest, AWobbleBelowTheThresholdStillPresses) {
  const float top = ContentTop();
  Finger(SDL_FINGERDOWN, {150, 250});
  // A move of 4 px across and 5 up, about 6.4 px in all, which also stays on the card.
  Finger(SDL_FINGERMOTION, {154, 255});
  Finger(SDL_FINGERUP, {154, 255});
  EXPECT_EQ(presses[card], 1);
  EXPECT_FLOAT_EQ(ContentTop(), top);
}

TEST_F(ScrollInputTest, AFlingGlidesOnAfterTheRelease) {
  const float dt = 1.0f / 60;
  Finger(SDL_FINGERDOWN, {150, 100});
  // Five moves of 30 px, one per frame, take the finger from 100 to 250 at 1800 px a second. The
  // ticks between the moves matter, as speed needs time to pass.
  for (float y = 130; y <= 250; y += 30) {
    Finger(SDL_FINGERMOTION, {150, y});
    world.Tick(dt);
  }
  // The finger lifts where it last was, so the release itself moves nothing and the later travel
  // must come from the speed gathered before. The 30 frames that follow are half a second.
  Finger(SDL_FINGERUP, {150, 250});
  const float released = ContentTop();
  for (int i = 0; i < 30; ++i) world.Tick(dt);
  EXPECT_GT(ContentTop(), released + 10) << "the content keeps its speed after the finger leaves";
}

TEST_F(ScrollInputTest, TheWheelScrollsTheViewUnderThePointer) {
  const float top = ContentTop();
  Wheel(-2, {150, 250});  // towards the user: shows what lies below
  // Two steps at 40 px are 80 up; the single step back below leaves 40.
  EXPECT_FLOAT_EQ(ContentTop(), top + 80);
  Wheel(1, {150, 250});
  EXPECT_FLOAT_EQ(ContentTop(), top + 40);
  // The view ends at y 400, so a pointer at 700 is above it and the content stays at 40.
  Wheel(-2, {150, 700});  // not over the view
  EXPECT_FLOAT_EQ(ContentTop(), top + 40);
}

// ---- back key ----

TEST_F(InputTest, TheBackKeyIsReportedOncePerPress) {
  struct Source {
    const char* what;
    // Sends one event of this source; the gamepad's version ignores `repeat` and simply sends its
    // press again.
    std::function<void(bool down, bool repeat)> send;
  };
  const Source sources[] = {
      {"Escape", [&](bool down, bool repeat) { Key(SDL_SCANCODE_ESCAPE, down, repeat); }},
      {"Android back", [&](bool down, bool repeat) { Key(SDL_SCANCODE_AC_BACK, down, repeat); }},
      {"gamepad B", [&](bool down, bool) { Pad(SDL_CONTROLLER_BUTTON_B, down); }},
  };
  for (const Source& s : sources) {
    SCOPED_TRACE(s.what);
    int downs = 0, ups = 0;
    // Adds up what this frame reported and only then ticks, because the tick clears the flags. A
    // flag that stayed set or was raised again would make a sum exceed 1.
    auto frame = [&] {
      downs += world.input().backDown;
      ups += world.input().backUp;
      world.Tick(1.0f / 60);
    };
    s.send(true, false);
    frame();
    s.send(true, true);  // held: the key repeats, the pad sends the press again
    frame();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    s.send(false, false);
    frame();
    // A second release with nothing held must not be reported: the count of releases stays at 1.
    s.send(false, false);
    frame();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
  }
}

TEST_F(InputTest, TwoBackSourcesHeldTogetherAreOnePress) {
  // The two sources overlap, so the press begins with the first to go down and ends with the last
  // to come up. Escape's release comes in a new frame while B still holds.
  Key(SDL_SCANCODE_ESCAPE, true);
  Pad(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_TRUE(world.input().backDown);
  world.Tick(1.0f / 60);
  Key(SDL_SCANCODE_ESCAPE, false);
  EXPECT_FALSE(world.input().backUp) << "B is still held";
  Pad(SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_TRUE(world.input().backUp);
  EXPECT_FALSE(world.input().backDown);
}

// ---- gamepad focus ----

TEST_F(InputTest, TheFocusMovesToTheNearestButtonThatWay) {
  struct Case {
    // Each case builds its own layout, focuses `from`, taps one direction and compares the name of
    // the button focused afterwards.
    const char* what;
    std::vector<std::pair<std::string, Rect>> buttons;
    std::string from;
    SDL_GameControllerButton pad;
    std::string expected;  // `from` when nothing lies that way
  };
  const std::vector<std::pair<std::string, Rect>> row = {
      {"a", {20, 400, 100, 80}}, {"b", {220, 400, 100, 80}}, {"c", {420, 400, 100, 80}}};
  // The buttons are named 1 to 9 by rows from the top: 5 is at (210, 500), with 2 above it at y
  // 700 and 8 below it at y 300.
  std::vector<std::pair<std::string, Rect>> grid;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      grid.push_back({std::string(1, static_cast<char>('1' + r * 3 + c)),
                      {static_cast<float>(40 + c * 170), static_cast<float>(700 - r * 200), 120, 120}});
  // Beside the focus: one far along the row, one nearer but well off it.
  const std::vector<std::pair<std::string, Rect>> offset = {
      {"from", {40, 400, 60, 60}}, {"far", {340, 400, 60, 60}}, {"near", {130, 520, 60, 60}}};
  // One slightly behind the focus and one ahead of it.
  const std::vector<std::pair<std::string, Rect>> behind = {
      {"from", {200, 400, 60, 60}}, {"behind", {190, 300, 60, 60}}, {"ahead", {420, 100, 60, 60}}};
  // A wide button over a row of small ones (a menu's last tile and its round buttons).
  const std::vector<std::pair<std::string, Rect>> wideOverRow = {{"wide", {40, 500, 460, 90}},
                                                                 {"left", {85, 300, 70, 70}},
                                                                 {"middle", {235, 300, 70, 70}},
                                                                 {"right", {385, 300, 70, 70}}};
  // A small close button at a panel's corner over a wide button, with a button further down nearer
  // its column (a shop's close, its video and a joker's redeem).
  const std::vector<std::pair<std::string, Rect>> corner = {
      {"close", {440, 760, 54, 54}}, {"wide", {62, 560, 416, 90}}, {"column", {350, 400, 117, 56}}};
  // A card with a button of the rail beside it, far, and a chip above, nearer but off its row.
  const std::vector<std::pair<std::string, Rect>> railBeside = {
      {"card", {300, 400, 200, 120}}, {"rail", {0, 420, 80, 40}}, {"chip", {200, 540, 120, 40}}};
  // A card of a grid with a filter over its left part and a rail's chip beside it (the landscape
  // catalogue): the filter is above the card, the chip to its left.
  const std::vector<std::pair<std::string, Rect>> railAndFilter = {
      {"card", {422, 523, 417, 120}}, {"filter", {438, 658, 214, 48}}, {"chip", {214, 549, 196, 34}}};
  // Plain distance would fail some of these. In `offset` the centres are (70, 430), (370, 430) and
  // (160, 550): "near" is 150 px away and "far" 300, yet right must choose "far" because it is in
  // line. In `behind` the centre at x 220 lies left of the focus at 230, so moving right must pass
  // it over although it is much closer than "ahead".
  const Case cases[] = {
      {"row: right", row, "b", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "c"},
      {"sideways the row beats a nearer button off it", railBeside, "card", SDL_CONTROLLER_BUTTON_DPAD_LEFT,
       "rail"},
      {"row: left", row, "b", SDL_CONTROLLER_BUTTON_DPAD_LEFT, "a"},
      {"row: left edge", row, "a", SDL_CONTROLLER_BUTTON_DPAD_LEFT, "a"},
      {"row: nothing above", row, "b", SDL_CONTROLLER_BUTTON_DPAD_UP, "b"},
      {"grid: up", grid, "5", SDL_CONTROLLER_BUTTON_DPAD_UP, "2"},
      {"grid: down", grid, "5", SDL_CONTROLLER_BUTTON_DPAD_DOWN, "8"},
      {"grid: right", grid, "4", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "5"},
      {"grid: left from a corner", grid, "9", SDL_CONTROLLER_BUTTON_DPAD_LEFT, "8"},
      {"sideways distance weighs more", offset, "from", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "far"},
      {"only the half-plane ahead counts", behind, "from", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "ahead"},
      {"down from a wide button enters the row at its start", wideOverRow, "wide",
       SDL_CONTROLLER_BUTTON_DPAD_DOWN, "left"},
      {"up from a small button reaches the wide one over it", wideOverRow, "right",
       SDL_CONTROLLER_BUTTON_DPAD_UP, "wide"},
      {"down from a corner reaches the wide button under it first", corner, "close",
       SDL_CONTROLLER_BUTTON_DPAD_DOWN, "wide"},
      {"left from a card reaches the chip beside it, not the filter over it", railAndFilter, "card",
       SDL_CONTROLLER_BUTTON_DPAD_LEFT, "chip"},
      {"up from the card reaches the filter", railAndFilter, "card", SDL_CONTROLLER_BUTTON_DPAD_UP, "filter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, Button*> byName;
    // The focus is a pointer, so the names are kept by pointer as well; a failure then shows which
    // button was reached instead of an address.
    std::map<const Button*, std::string> names;
    // All the buttons hang under one root so that the case's layout can be removed as a whole
    // before the next one is built.
    GameObject* root = Box("layout", world.canvasRect());
    for (const auto& [name, r] : c.buttons) {
      Button* b = ButtonBox(name, r, root);
      byName[name] = b;
      names[b] = name;
    }
    // Setting the focus before the tap also gives each case a known start, whatever the previous
    // layout left behind.
    input.SetFocus(byName.at(c.from));
    Tap(c.pad);
    ASSERT_NE(input.focused(), nullptr);
    EXPECT_EQ(names[input.focused()], c.expected);
    world.DestroyImmediate(root);
    // Runs the front end once with the layout gone and no time passed, before the next case
    // creates its buttons.
    input.Update(0);
  }
}

TEST_F(InputTest, TheStickMovesPastItsDeadZoneAndRepeatsWhileHeld) {
  Button* a = ButtonBox("a", {20, 400, 100, 80});
  Button* b = ButtonBox("b", {220, 400, 100, 80});
  Button* c = ButtonBox("c", {420, 400, 100, 80});
  input.SetFocus(a);
  // The steps are a to b when the stick crosses the dead zone, b to c by repeating, and c back to
  // b on the reverse push.
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.3f);  // inside the dead zone
  EXPECT_EQ(input.focused(), a);
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.9f);
  EXPECT_EQ(input.focused(), b);
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);  // still held that way: no new step
  // Only 0.1 s has passed since the step, which is within the delay; the next update brings the
  // total to 0.5 s and one repeat.
  input.Update(0.1f);
  EXPECT_EQ(input.focused(), b);
  input.Update(0.4f);  // past the repeat delay
  EXPECT_EQ(input.focused(), c);
  // The stick passes through the centre, so the push the other way counts as a new one and steps
  // at once.
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Stick(SDL_CONTROLLER_AXIS_LEFTX, -0.9f);
  EXPECT_EQ(input.focused(), b);
}

TEST_F(InputTest, TheFirstGamepadTouchActsAndShowsTheFocus) {
  Button* a = ButtonBox("a", {20, 400, 100, 80});
  Button* b = ButtonBox("b", {220, 400, 100, 80});
  // The zero time step lets the input look at the screen without any repeat coming due. The focus
  // waits on a, the first button, without showing.
  input.Update(0);
  EXPECT_EQ(input.focused(), nullptr) << "hidden until the gamepad is used";
  Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(input.focused(), b) << "the first touch moves from where the focus waited";
  EXPECT_EQ(b->state(), Button::State::Highlighted);
  EXPECT_EQ(a->state(), Button::State::Normal);

  // A behaves like a pointer: holding shows Pressed, and the click comes with the release.
  Pad(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(b->state(), Button::State::Pressed);
  EXPECT_EQ(presses[b], 0);
  Pad(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(presses[b], 1);
  EXPECT_EQ(presses[a], 0);

  // The point is on no button, so the press hides the focus without clicking anything. The input
  // still remembers b, which the next A presses without a move to bring the focus back first.
  Mouse(SDL_MOUSEBUTTONDOWN, {400, 800});  // the pointer hides the focus again
  EXPECT_EQ(input.focused(), nullptr);
  EXPECT_EQ(b->state(), Button::State::Normal);
  Mouse(SDL_MOUSEBUTTONUP, {400, 800});
  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(presses[b], 2) << "after the pointer, the first A presses at once";
}

TEST_F(InputTest, TheFocusStartsOnTheFirstButtonOfANewScreenOrPopUp) {
  GameObject* menu = Layer("menu");
  ButtonBox("play", {100, 600, 300, 100}, menu);
  Button* options = ButtonBox("options", {100, 400, 300, 100}, menu);
  // The pop-up is created after the menu and fills the screen, so while shown it is the top layer
  // and its first button, "yes", should receive the focus.
  GameObject* popup = Layer("popup");
  Button* yes = ButtonBox("yes", {100, 300, 150, 80}, popup);
  ButtonBox("no", {300, 300, 150, 80}, popup);
  popup->SetActive(false);
  GameObject* settings = Layer("settings");
  Button* back = ButtonBox("back", {20, 860, 80, 80}, settings);
  settings->SetActive(false);

  // The focus is put on the menu's second button so that its return can be told from a fresh
  // start, which would choose "play".
  input.SetFocus(options);
  popup->SetActive(true);
  input.Update(0);
  EXPECT_EQ(input.focused(), yes);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(input.focused(), yes) << "the screen under the pop-up is out of reach";

  popup->SetActive(false);
  input.Update(0);
  EXPECT_EQ(input.focused(), options) << "closing the pop-up gives the focus back";

  // One screen gives way to another between two updates, so the old focus is on a hidden object
  // and the new screen's first button takes over.
  menu->SetActive(false);
  settings->SetActive(true);
  input.Update(0);
  EXPECT_EQ(input.focused(), back);
}

TEST_F(InputTest, AScreenOpensWithTheFocusOnItsFirstFocusAndAPressesIt) {
  GameObject* menu = Layer("menu");
  Button* gear = ButtonBox("gear", {20, 860, 80, 80}, menu);
  Button* play = ButtonBox("play", {100, 500, 300, 100}, menu);
  // The gear is made first and would receive the focus by default; naming "play" here overrides
  // that.
  menu->AddComponent<FirstFocus>()->button = play;
  GameObject* video = Layer("video");
  ButtonBox("close", {440, 860, 80, 80}, video);
  // With the component present but no button in it, the screen opens with no focus, which differs
  // from having no FirstFocus at all.
  video->AddComponent<FirstFocus>();  // names no button
  video->SetActive(false);

  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(presses[play], 1) << "the first A presses the primary action, not the first button drawn";
  EXPECT_EQ(presses[gear], 0);
  EXPECT_EQ(input.focused(), play);

  video->SetActive(true);
  input.Update(0);
  EXPECT_EQ(input.focused(), nullptr) << "visible from the first frame: nothing is focused there";
  Tap(SDL_CONTROLLER_BUTTON_A);
  // The two entries are play, which was pressed, and gear, which the lookup above added with a
  // zero. A click on "close" would add a third.
  EXPECT_EQ(presses.size(), 2u) << "A closes nothing";
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_NE(input.focused(), nullptr) << "a move still reaches the close button";
  EXPECT_EQ(input.focused()->gameObject().name(), "close");
}

TEST_F(InputTest, AFirstFocusThatCannotBePressedYetTakesTheFocusOnceItCan) {
  GameObject* shop = Layer("shop");
  Button* close = ButtonBox("close", {440, 860, 80, 80}, shop);
  Button* watch = ButtonBox("watch", {100, 500, 300, 100}, shop);
  // The named button starts out unusable, so the focus has to fall back to another one on the
  // screen, here "close".
  watch->interactable = false;
  shop->AddComponent<FirstFocus>()->button = watch;
  // An update alone keeps the focus hidden until the gamepad is used, as the first-touch test
  // expects. After this call, though it names no button, the update chooses one and shows it.
  input.SetFocus(nullptr);
  input.Update(0);
  EXPECT_EQ(input.focused(), close);
  // No move has been made since the focus fell back, so the named button may still claim it in the
  // next update.
  watch->interactable = true;
  input.Update(0);
  EXPECT_EQ(input.focused(), watch);
}

TEST_F(InputTest, XAndStartPressTheirShortcutOnTheTopScreenOnly) {
  // One shortcut is on each screen, so both ways of being out of reach are covered: X while its
  // screen is hidden and Start while its screen lies beneath another.
  GameObject* menu = Layer("menu");
  Button* settings = ButtonBox("settings", {20, 860, 80, 80}, menu);
  settings->gameObject().AddComponent<PadShortcut>()->pad = PadShortcut::Pad::Start;
  ButtonBox("play", {100, 500, 300, 100}, menu);
  GameObject* list = Layer("list");
  Button* search = ButtonBox("search", {440, 860, 80, 80}, list);
  search->gameObject().AddComponent<PadShortcut>()->pad = PadShortcut::Pad::X;
  list->SetActive(false);

  Tap(SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(presses[search], 0) << "its screen is not shown";
  Tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(presses[settings], 1);
  // The menu stays active under the list, so Start has to be refused because of the cover and not
  // because its button is hidden.
  list->SetActive(true);
  input.Update(0);
  Tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(presses[settings], 1) << "covered by the list";
  Tap(SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(presses[search], 1);
}

// Down from a tile reaches a small button nearer another tile; up goes back to the first.
TEST_F(InputTest, AMoveStraightBackReturnsWhereItStarted) {
  // The centres are at x 120 for first, 330 for second and 245 for small. From small, first is 125
  // px to the side and second 85, so geometry alone would go up to second.
  Button* first = ButtonBox("first", {20, 500, 200, 200});
  Button* second = ButtonBox("second", {230, 500, 200, 200});
  Button* small = ButtonBox("small", {215, 300, 60, 60});
  input.SetFocus(first);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_EQ(input.focused(), small);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(input.focused(), first);
  // Without a move before it, up goes to the nearer tile.
  input.SetFocus(small);
  // Setting the focus by hand breaks the chain of moves, so there is no way back to remember and
  // the nearer tile wins.
  Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(input.focused(), second);
}

// A list's entries with a star at the top right of each, as the portrait catalogue has them.
TEST_F(InputTest, UpAndDownGoFromEntryToEntryAndTheStarIsBesideItsEntry) {
  std::vector<Button*> entries, stars;
  // Entry 0 spans y 600 to 730 and entry 1 450 to 580. Each star is a child of its entry and lies
  // inside it, 80 px above its bottom edge.
  for (int i = 0; i < 2; ++i) {
    const float y = 600 - 150.0f * static_cast<float>(i);
    entries.push_back(ButtonBox("entry", {20, y, 500, 130}));
    stars.push_back(ButtonBox("star", {400, y + 80, 40, 40}, &entries.back()->gameObject()));
  }
  input.SetFocus(entries[0]);
  // From the centre at 665, star 1's centre at 550 is nearer than entry 1's at 515, so going by
  // the nearest centre would stop at the star.
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(input.focused(), entries[1]) << "not the next entry's star";
  Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(input.focused(), stars[0]);
  // Star 0's centre is at 700 and its own entry's at 665, so that entry also lies below it; down
  // must still pass on to the next one.
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(input.focused(), entries[1]) << "not the star's own entry";
  // Right goes to the star inside the entry and left comes back to the entry that holds it.
  Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(input.focused(), entries[1]);
}

TEST_F(InputTest, ReopeningAScreenReturnsToTheListEntryLastOpened) {
  GameObject* menu = Layer("menu");
  Button* open = ButtonBox("open", {100, 500, 300, 100}, menu);
  GameObject* list = Layer("list");
  ButtonBox("back", {20, 860, 80, 80}, list);
  GameObject* view = Box("view", {0, 0, 540, 800}, list);
  view->AddComponent<Mask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  list->SetActive(false);
  // The entries are built anew at each opening, as a list's are, with the same object names.
  auto build = [&] {
    // The old content is destroyed at closing, so each build must hand the new one to the scroll
    // view. All the entries share one object name and get new pointers, so an entry can be
    // recognised again by its text or its place, but not by its name or address.
    GameObject* content = Box("content", {0, -400, 540, 1200}, view);
    scroll->content = content;
    for (int i = 0; i < 6; ++i) {
      Button* entry = ButtonBox("entry", {20, 700 - 150.0f * static_cast<float>(i), 500, 120}, content);
      auto* name = world.CreateObject("name", &entry->gameObject())->AddComponent<Text>();
      name->text = "game " + std::to_string(i);
    }
    return content;
  };
  input.SetFocus(open);
  list->SetActive(true);
  GameObject* content = build();
  // The back button is the first one in the list, yet the focus is expected on the first scrolled
  // entry.
  input.Update(0);
  ASSERT_NE(input.focused(), nullptr);
  ASSERT_NE(input.focused()->gameObject().GetComponentInChildren<Text>(), nullptr)
      << "the list opens on its first entry, ahead of its back button";
  EXPECT_EQ(input.focused()->gameObject().GetComponentInChildren<Text>()->text, "game 0");
  // Two moves down from "game 0" reach "game 2", the entry the focus must find again later.
  for (int i = 0; i < 2; ++i) Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_NE(input.focused(), nullptr);
  // Good as a pointer only until the content is destroyed below; after that the test compares
  // texts.
  Button* third = input.focused();
  Tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(presses[third], 1);
  world.DestroyImmediate(content);
  list->SetActive(false);
  input.Update(0);
  EXPECT_EQ(input.focused(), open) << "closing gives the focus back to the opener";

  list->SetActive(true);
  // The list is shown for one update with no entries, so the back button is all it offers. The
  // remembered entry must survive that and take the focus when the entries arrive.
  input.Update(0);
  build();  // a frame later, as a list fills
  input.Update(0);
  ASSERT_NE(input.focused(), nullptr);
  ASSERT_NE(input.focused()->gameObject().GetComponentInChildren<Text>(), nullptr);
  EXPECT_EQ(input.focused()->gameObject().GetComponentInChildren<Text>()->text, "game 2");
}

TEST_F(InputTest, APadPluggedInWhileRunningWorksAtOnce) {
  // A virtual joystick stands in for the hardware, so real SDL device events reach the input here
  // instead of events made by hand.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  Button* a = ButtonBox("a", {20, 400, 100, 80});
  Button* b = ButtonBox("b", {220, 400, 100, 80});
  // SDL updates its devices while pumping, and the loop then passes on all waiting events in
  // order.
  auto pump = [&] {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.HandleEvent(e);
  };
  // Hands over whatever was already queued, so that the next pump shows the effect of the new pad.
  pump();
  // Returns a device index, or a negative number on failure. The pad has the full set of
  // controller axes and buttons and no hats.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  pump();
  EXPECT_EQ(input.controllerCount(), 1);
  EXPECT_EQ(input.focused(), a) << "its focus shows before its first press";
  // The test's own handle, needed to set the pad's buttons; the input deals with the device by
  // itself when the event for it arrives.
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  auto tap = [&](SDL_GameControllerButton button) {
    // Setting a button just stores its state, and the events come with the next pump. Without a
    // pump between press and release, the second would overwrite the first and no press would be
    // seen.
    SDL_JoystickSetVirtualButton(pad, button, 1);
    pump();
    SDL_JoystickSetVirtualButton(pad, button, 0);
    pump();
  };
  // The focus was already showing on a, so right moves it to b and A presses b, with no press
  // spent on waking the pad.
  tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(presses[b], 1);
  // The test gives up its handle before the device is detached. The last pump then delivers the
  // removal, which brings the input's count back to 0.
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_EQ(input.controllerCount(), 0);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(ScrollInputTest, TheFocusedButtonIsScrolledIntoViewAndShouldersPage) {
  // A column of cards down the content, most of them below the view.
  std::vector<Button*> cards{card};
  for (int i = 1; i < 8; ++i)
    cards.push_back(ButtonBox("card", {100, 200 - 110.0f * static_cast<float>(i), 200, 100}, content));
  const Rect view = scroll->viewRect();
  // Whether a button lies wholly inside the view from top to bottom; the hundredth of a pixel
  // allows for rounding in the scroll position.
  auto inView = [&](const Button* b) {
    const Rect r = b->rect().worldRect();
    return r.y >= view.y - 0.01f && r.yMax() <= view.yMax() + 0.01f;
  };
  input.SetFocus(card);
  // Four moves reach card 4, which starts 240 px below the view's bottom edge and so cannot be
  // seen unless the focus scrolls the content.
  for (int i = 0; i < 4; ++i) Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_EQ(input.focused(), cards[4]);
  EXPECT_TRUE(inView(cards[4]));
  ASSERT_TRUE(input.focusRect().has_value());
  // The focus rectangle has the card's full height, so no part of it is cut off at the view's
  // edge.
  EXPECT_FLOAT_EQ(input.focusRect()->height, 100);

  const float top = ContentTop();
  Tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_GT(ContentTop(), top);
  // A full page is 360 px, but of the 600 px there are at least 240 are already used to show card
  // 4. The content's end may therefore cut the page short, so this is an upper limit and not an
  // exact value.
  EXPECT_LE(ContentTop() - top, 0.9f * view.height + 0.01f);
  ASSERT_NE(input.focused(), nullptr);
  // Paging can carry the focused card out of view, so afterwards the focus has to be on a card
  // that is visible.
  EXPECT_TRUE(inView(input.focused()));
  // Two pages are 720 px, more than the 600 the content can scroll, so the second has to stop with
  // the content's top at the view's top, y 400.
  Tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  Tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  EXPECT_FLOAT_EQ(ContentTop(), 400) << "paging stops at the top";
}

}  // namespace
