// Front-end input that components take: the secondary action with the focused button's object, the
// shoulders as steps while claimed (paging otherwise), typed text and Backspace while claimed, and
// focus requests from the app.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "desktop/Input.h"
#include "engine/EngineTypes.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "support/ScreenBox.h"

using namespace engine;
using desktop::Input;

namespace {

// A component that claims input while it is enabled, as a search field or a list does.
class Claimer : public Component {
 public:
  // OnEnable and OnDisable both read this, so it has to hold its final value before the object
  // becomes active and must not change while the claim is held.
  InputClaim what = InputClaim::Text;
  void OnEnable() override { world().ClaimInput(what, *this); }
  void OnDisable() override { world().ReleaseInput(what, *this); }
  static void Describe(TypeInfo<Claimer>&) {}
};

TypeRegistry MakeRegistry() {
  TypeRegistry r;
  RegisterEngineTypes(r);
  r.Add<Claimer>("Claimer");
  return r;
}

class InputClaimsTest : public ::testing::Test {
 protected:
  TypeRegistry registry = MakeRegistry();
  World world{registry};
  Input input{world};

  GameObject* Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
    return padshelf_test::PlaceBox(world, name, r, parent);
  }
  Button* ButtonBox(const std::string& name, Rect r, GameObject* parent = nullptr) {
    return Box(name, r, parent)->AddComponent<Button>();
  }
  // Builds the claimer while its object is inactive, because OnEnable passes `what` to the world
  // and the default is Text. With the kind set first, a Shoulders claimer never claims Text on its
  // way up.
  Claimer* Claim(InputClaim what) {
    GameObject* o = world.CreateObject(what == InputClaim::Text ? "field" : "list");
    o->SetActive(false);
    auto* c = o->AddComponent<Claimer>();
    c->what = what;
    o->SetActive(true);
    return c;
  }
  // The event is zeroed first, so it carries no repeat flag and no key symbol; the input has just
  // the scancode to go by.
  void Key(SDL_Scancode code, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    input.HandleEvent(e);
  }
  // Sends the press and the release together. An expectation that follows therefore also shows
  // that what the press reported outlives the release within the same frame.
  void Pad(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    input.HandleEvent(e);
    e.type = SDL_CONTROLLERBUTTONUP;
    input.HandleEvent(e);
  }
  void Type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a small fixed buffer and snprintf cuts what does not fit, so a long text has
    // to be sent as several events, as the cap test does.
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", text);
    input.HandleEvent(e);
  }
  // One frame: the world's (which clears its frame input), then the front end's.
  void Frame() {
    // The tick wipes what the events reported, so a test has to read world.input() after sending
    // events and before calling Frame.
    world.Tick(1.0f / 60);
    input.Update(1.0f / 60);
  }
};

TEST_F(InputClaimsTest, TheSecondaryActionCarriesTheFocusedButtonsObject) {
  // With y up, a at 600 lies above b at 300. It is also made first, and the test expects the
  // waiting focus on it although no focus has been set.
  Button* a = ButtonBox("a", {100, 600, 200, 100});
  Button* b = ButtonBox("b", {100, 300, 200, 100});
  Frame();

  Pad(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_TRUE(world.input().secondaryDown);
  EXPECT_EQ(world.input().secondaryTarget.get(), &a->gameObject())
      << "the first press acts where the focus waits";
  Frame();
  EXPECT_FALSE(world.input().secondaryDown) << "a press lasts one frame";

  // Moving the focus by hand proves that the target follows it; Insert is the keyboard's way to
  // the same action.
  input.SetFocus(b);
  Key(SDL_SCANCODE_INSERT);
  EXPECT_TRUE(world.input().secondaryDown);
  EXPECT_EQ(world.input().secondaryTarget.get(), &b->gameObject());
}

class ShoulderTest : public InputClaimsTest {
 protected:
  void SetUp() override {
    // The view spans y 100 to 500 and the content -1500 to 500, so their tops meet and 1600 px are
    // left to scroll. Rows are 130 apart: row 0 ends at 500, and row 14 starts at 380 - 1820 =
    // -1440, still inside the content.
    GameObject* view = Box("view", {0, 100, 540, 400});
    view->AddComponent<Image>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = Box("content", {0, -1500, 540, 2000}, view);
    scroll->content = content;
    for (int i = 0; i < 15; ++i)
      ButtonBox("row", {20, 380 - 130.0f * static_cast<float>(i), 500, 120}, content);
    // No frame has run yet, so the layout is brought up to date by hand before the focus goes to a
    // row inside the scroll view.
    world.UpdateLayout();
    input.SetFocus(content->GetChild(0)->GetComponent<Button>());
  }
  // Grows as the view pages down: y points up and the content moves up to show what lies below.
  float ContentTop() { return scroll->content->rect().worldRect().yMax(); }
  ScrollRect* scroll = nullptr;
};

TEST_F(ShoulderTest, ShouldersPageUnlessAComponentClaimsThem) {
  const float top = ContentTop();
  Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_GT(ContentTop(), top) << "unclaimed, a shoulder pages";
  EXPECT_EQ(world.input().shoulderSteps, 0);
  Frame();

  Claimer* list = Claim(InputClaim::Shoulders);
  // Read after the claim is made, so that a later difference can come from the shoulder events
  // alone.
  const float paged = ContentTop();
  Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  Key(SDL_SCANCODE_LEFTBRACKET);
  EXPECT_EQ(world.input().shoulderSteps, 1) << "two steps on, one back";
  EXPECT_FLOAT_EQ(ContentTop(), paged) << "claimed, nothing pages";
  Frame();
  EXPECT_EQ(world.input().shoulderSteps, 0);

  // Deactivating the object runs OnDisable, which releases the claim, so the bracket key pages
  // again.
  list->gameObject().SetActive(false);  // a hidden claimer holds nothing
  Key(SDL_SCANCODE_RIGHTBRACKET);
  EXPECT_GT(ContentTop(), paged);
  EXPECT_EQ(world.input().shoulderSteps, 0);
}

TEST_F(ShoulderTest, TriggersAndPageKeysPageEvenWhileTheShouldersAreClaimed) {
  Claim(InputClaim::Shoulders);
  // Sends one axis reading. The share is scaled to SDL's axis range, so 0.2 becomes 6553 and 1.0
  // becomes 32767.
  auto trigger = [&](SDL_GameControllerAxis axis, float share) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(share * 32767);
    input.HandleEvent(e);
  };
  // The view is 400 high, so a page of nine tenths is 360 px.
  const float view = scroll->viewRect().height;
  float top = ContentTop();
  trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.2f);  // resting on it: nothing
  EXPECT_FLOAT_EQ(ContentTop(), top);
  // Three readings of a single pull. If each reading past the threshold counted as a pull, the
  // content would move 720 px or more instead of 360.
  trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.8f);
  trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);  // still held
  EXPECT_NEAR(ContentTop() - top, 0.9f * view, 0.01f) << "one pull pages once";
  // Letting go ends the pull, and the new starting point is taken with the content one page down,
  // at 860.
  trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  top = ContentTop();
  Key(SDL_SCANCODE_PAGEDOWN);
  EXPECT_NEAR(ContentTop() - top, 0.9f * view, 0.01f);
  // From 1220 after Page Down, Page Up returns to 860 and the left trigger to 500, which is 360
  // below `top`. That is the content's starting place, so neither step back is cut short.
  Key(SDL_SCANCODE_PAGEUP);
  trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
  EXPECT_NEAR(ContentTop(), top - 0.9f * view, 0.01f);
  EXPECT_EQ(world.input().shoulderSteps, 0) << "the claimer sees no shoulder step";
}

TEST_F(InputClaimsTest, TypedTextAndBackspaceReachOnlyAClaimedField) {
  Button* ok = ButtonBox("ok", {100, 600, 200, 100});
  int presses = 0;
  ok->onClick.AddListener([&] { ++presses; });
  input.SetFocus(ok);

  // Nobody has claimed text yet, so the letter and the Backspace must be dropped rather than kept
  // for a later claimer.
  Type("x");
  Key(SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(world.input().typed, "");
  EXPECT_EQ(world.input().erased, 0);
  Key(SDL_SCANCODE_SPACE);
  Key(SDL_SCANCODE_SPACE, false);
  EXPECT_EQ(presses, 1) << "unclaimed, Space presses the focused button";
  Frame();

  // The claimer's object has no button, so the focus stays on ok and Return can still press it
  // further down.
  Claimer* field = Claim(InputClaim::Text);
  Type("Élan ");
  Type("Ωμέγα");
  // Backspaces are counted beside the text and do not shorten it: `typed` keeps all its characters
  // while `erased` becomes 2.
  Key(SDL_SCANCODE_BACKSPACE);
  Key(SDL_SCANCODE_BACKSPACE);
  // A claimed Space key adds no text by itself, since characters arrive as text events; `typed`
  // therefore ends without a space.
  Key(SDL_SCANCODE_SPACE);
  Key(SDL_SCANCODE_SPACE, false);
  EXPECT_EQ(world.input().typed, "Élan Ωμέγα");
  EXPECT_EQ(world.input().erased, 2);
  EXPECT_EQ(presses, 1) << "claimed, Space is typed, not a press";
  Key(SDL_SCANCODE_RETURN);
  Key(SDL_SCANCODE_RETURN, false);
  EXPECT_EQ(presses, 2) << "Return still presses";
  Frame();
  EXPECT_EQ(world.input().typed, "");

  // Far more than a frame keeps: cut at the cap, never inside a character.
  for (int i = 0; i < 200; ++i) Type("ж");
  // The 200 letters make 400 bytes. If the cap is odd, the last whole letter ends one byte short
  // of it, which is why the lower bound is the cap less one.
  const std::string& typed = world.input().typed;
  EXPECT_LE(typed.size(), FrameInput::kMaxTypedBytes);
  EXPECT_GE(typed.size(), FrameInput::kMaxTypedBytes - 1);
  EXPECT_EQ(typed.size() % 2, 0u) << "only whole two-byte characters";
  Frame();

  // Releases the claim directly while the component stays enabled: the claim decides who gets
  // text, not the component's state.
  world.ReleaseInput(InputClaim::Text, *field);
  Type("z");
  EXPECT_EQ(world.input().typed, "");
}

TEST_F(InputClaimsTest, AFocusRequestWaitsUntilItsButtonCanBePressed) {
  Button* a = ButtonBox("a", {100, 600, 200, 100});
  Button* b = ButtonBox("b", {100, 300, 200, 100});
  input.SetFocus(a);
  // A disabled button on a visible object keeps the request pending, so it is still there to be
  // met in the first frame after the button is enabled.
  b->SetEnabled(false);
  world.RequestFocus(b->gameObject());
  Frame();
  EXPECT_EQ(input.focused(), a) << "b cannot be pressed yet";
  b->SetEnabled(true);
  Frame();
  EXPECT_EQ(input.focused(), b);
  EXPECT_FALSE(world.focusRequest().WasSet());

  world.RequestFocus(a->gameObject());
  // Hiding the object, unlike disabling its button, ends the request: the next frame clears it and
  // leaves the focus where it was.
  a->gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(input.focused(), b) << "a request for a hidden object is dropped";
  EXPECT_FALSE(world.focusRequest().WasSet());
}

}  // namespace
