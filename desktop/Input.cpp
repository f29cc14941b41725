// Input: pointer presses and drags, the wheel, the back key, and gamepad focus navigation.
#include "desktop/Input.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FirstFocus.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace desktop {

using engine::Button;
using engine::EnclosingScroll;
using engine::GameObject;
using engine::Rect;
using engine::ScrollRect;
using engine::Vector2;
using engine::VisiblePart;

namespace {

constexpr int kBackKey = 1;
constexpr int kAndroidBack = 2;
constexpr int kGamepadB = 4;
constexpr std::size_t kMaxCovered = 8;
// Follow-ups (frames and events) during which a screen's wanted first button may still appear.
constexpr int kStartTries = 120;

Vector2 Center(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
bool HasArea(const Rect& r) { return r.width > 0 && r.height > 0; }
bool Within(float v, float lo, float hi) { return v >= lo && v <= hi; }

// What names a pressed button across a rebuild of its list: its path (a list's entries differ by
// their sibling index in it) and the first text under it (the entry's name, so that a list rebuilt
// in another order does not hand the focus to another entry at the same place).
std::string PressKey(const Button& b) {
  const GameObject& o = b.gameObject();
  const engine::Text* label = o.GetComponentInChildren<engine::Text>();
  return o.Path() + '\n' + (label ? label->text : std::string());
}

// The FirstFocus of the screen that `blocker` belongs to: on it or on one of its ancestors.
const engine::FirstFocus* FirstFocusOf(const GameObject* blocker) {
  for (const GameObject* o = blocker; o; o = o->parent())
    if (auto* f = o->GetComponent<engine::FirstFocus>(); f && f->enabled()) return f;
  return nullptr;
}

// Unit vectors in screen space, where y points up, so Up is +1.
Vector2 Towards(Direction d) {
  switch (d) {
    case Direction::Up:
      return {0, 1};
    case Direction::Down:
      return {0, -1};
    case Direction::Left:
      return {-1, 0};
    case Direction::Right:
      return {1, 0};
  }
  return {};
}

Direction Opposite(Direction d) {
  switch (d) {
    case Direction::Up:
      return Direction::Down;
    case Direction::Down:
      return Direction::Up;
    case Direction::Left:
      return Direction::Right;
    case Direction::Right:
      return Direction::Left;
  }
  return d;
}
bool Covers(const Rect& r, const Rect& canvas) {
  constexpr float slack = 0.5f;
  return HasArea(canvas) && r.x <= canvas.x + slack && r.y <= canvas.y + slack &&
         r.xMax() >= canvas.xMax() - slack && r.yMax() >= canvas.yMax() - slack;
}

// The object's first enabled component of that role.
template <class T>
T* EnabledComponent(const GameObject& o, engine::UiRole role) {
  for (const auto& c : o.components())
    if (c->uiRole() == role && c->enabled()) return static_cast<T*>(c.get());
  return nullptr;
}

// The button whose object holds `b`'s (an entry around its star), if any.
const Button* EnclosingButton(const Button& b) {
  for (const GameObject* o = b.gameObject().parent(); o; o = o->parent())
    if (const Button* owner = EnabledComponent<const Button>(*o, engine::UiRole::Button)) return owner;
  return nullptr;
}

// Finds the smallest move that brings r into the view. Something larger than the view is lined up
// at its left or top edge instead. With a view from y 0 to 100 and a button from 120 to 150,
// move.y is -50 and the button ends at 70 to 100.
void ScrollToShow(ScrollRect& scroll, const Rect& r) {
  const Rect view = scroll.viewRect();
  Vector2 move{};
  if (r.width > view.width || r.x < view.x)
    move.x = view.x - r.x;
  else if (r.xMax() > view.xMax())
    move.x = view.xMax() - r.xMax();
  if (r.height > view.height || r.yMax() > view.yMax())
    move.y = view.yMax() - r.yMax();
  else if (r.y < view.y)
    move.y = view.y - r.y;
  if (move.x == 0 && move.y == 0) return;
  scroll.StopMovement();
  scroll.ScrollBy(move);
}

}  // namespace

Input::Input(engine::World& world, InputSettings settings) : world_(world), settings_(settings) {}

Input::~Input() {
  if (textStarted_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// Mouse events come in window units, while the world is measured in drawable pixels. An 800-wide
// window with a 1600-wide drawable gives a scale of 2; a window size of 0 falls back to 1 instead
// of dividing by zero.
void Input::SetWindowGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
  scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth) : 1.0f;
  scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight) : 1.0f;
}

Vector2 Input::ToScreen(float x, float y) const {
  const float height = static_cast<float>(drawableHeight_ >= 0 ? drawableHeight_ : world_.screenHeight());
  // Flips y: at a drawable height of 1200 and a scale of 2, a mouse at y 100 maps to 1000. A
  // negative height means no geometry was set, as SetWindowGeometry stores at least 1.
  return {x * scaleX_, height - y * scaleY_};
}

Vector2 Input::FingerToScreen(float x, float y) const {
  const float width = static_cast<float>(drawableWidth_ >= 0 ? drawableWidth_ : world_.screenWidth());
  const float height = static_cast<float>(drawableHeight_ >= 0 ? drawableHeight_ : world_.screenHeight());
  // SDL reports fingers as fractions of the window, so (0.25, 0.25) on 1600 by 1200 becomes (400,
  // 900).
  return {x * width, (1 - y) * height};
}

// ---- events ----

void Input::HandleEvent(const SDL_Event& e) {
  // What was shown since the last frame starts first, so that hit tests and focus see what its
  // Starts show or hide.
  world_.RunPendingStarts();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      MouseEvent(e);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      FingerEvent(e.tfinger);
      break;
    case SDL_WINDOWEVENT:
      WindowEvent(e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyEvent(e.key);
      break;
    case SDL_TEXTINPUT:
      // FIXME: an input method's composition (SDL_TEXTEDITING) is not shown while it is under way;
      // only the text it commits reaches the field.
      TypeText(e.text.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      ControllerEvent(e);
      break;
    default:
      break;
  }
}

void Input::MouseEvent(const SDL_Event& e) {
  // Touches also arrive as synthetic mouse events; the finger events handle them.
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseAt_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      PointerDown(*mouseAt_, false, 0);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouseAt_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      if (!pointer_.down || !pointer_.touch) PointerMove(*mouseAt_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseAt_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (pointer_.down && !pointer_.touch) PointerUp(*mouseAt_);
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      Vector2 steps{e.wheel.preciseX, e.wheel.preciseY};
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = steps * -1;
      const Vector2 at = ToScreen(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
      Wheel(steps, at);
      break;
    }
    default:
      break;
  }
}

void Input::FingerEvent(const SDL_TouchFingerEvent& finger) {
  const Vector2 at = FingerToScreen(finger.x, finger.y);
  if (finger.type == SDL_FINGERDOWN) {
    PointerDown(at, true, finger.fingerId);
    return;
  }
  // Only the finger that pressed moves or lifts the pointer.
  if (!pointer_.down || !pointer_.touch || pointer_.finger != finger.fingerId) return;
  if (finger.type == SDL_FINGERMOTION)
    PointerMove(at);
  else
    PointerUp(at);
}

void Input::WindowEvent(const SDL_WindowEvent& window) {
  if (window.event != SDL_WINDOWEVENT_LEAVE) return;
  mouseAt_.reset();
  hovered_.Reset();
  RefreshStates();
}

void Input::KeyEvent(const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  const bool repeat = key.repeat != 0;
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: {
      const int source = key.keysym.scancode == SDL_SCANCODE_ESCAPE ? kBackKey : kAndroidBack;
      if (!down)
        BackUp(source);
      else if (!repeat)
        BackDown(source);
      break;
    }
    case SDL_SCANCODE_UP:
      if (down) Navigate(Direction::Up);
      break;
    case SDL_SCANCODE_DOWN:
      if (down) Navigate(Direction::Down);
      break;
    case SDL_SCANCODE_LEFT:
      if (down) Navigate(Direction::Left);
      break;
    case SDL_SCANCODE_RIGHT:
      if (down) Navigate(Direction::Right);
      break;
    case SDL_SCANCODE_SPACE:
      // While text is claimed a space is typed (it arrives as text), not a press.
      if (world_.IsInputClaimed(engine::InputClaim::Text)) break;
      [[fallthrough]];
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (!repeat) Submit(down);
      break;
    case SDL_SCANCODE_BACKSPACE:
      if (down && world_.IsInputClaimed(engine::InputClaim::Text)) {
        engine::FrameInput& in = world_.input();
        in.erased = std::min(in.erased + 1, 1 << 16);
      }
      break;
    case SDL_SCANCODE_INSERT:
      if (down && !repeat) Secondary();
      break;
    case SDL_SCANCODE_LEFTBRACKET:
      if (down) Shoulder(-1);
      break;
    case SDL_SCANCODE_RIGHTBRACKET:
      if (down) Shoulder(1);
      break;
    case SDL_SCANCODE_PAGEUP:
      if (down) Page(-1);
      break;
    case SDL_SCANCODE_PAGEDOWN:
      if (down) Page(1);
      break;
    case SDL_SCANCODE_F3:
      if (down && !repeat) Shortcut(engine::PadShortcut::Pad::X);
      break;
    case SDL_SCANCODE_F10:
      if (down && !repeat) Shortcut(engine::PadShortcut::Pad::Start);
      break;
    default:
      break;
  }
}

void Input::ControllerEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      ControllerAdded(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ControllerRemoved(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // A screen that tests the pad's buttons takes them all.
      if (world_.IsInputClaimed(engine::InputClaim::Pads)) break;
      ControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (world_.IsInputClaimed(engine::InputClaim::Pads)) break;
      Stick(e.caxis.which, e.caxis.axis, e.caxis.value);
      break;
    default:
      break;
  }
}

void Input::Update(float realSeconds) {
  FollowTextClaim();
  FollowFocusRequest();
  if (held_ && focusShown_) {
    heldFor_ += std::max(0.0f, realSeconds);
    const float interval = std::max(0.01f, settings_.repeatInterval);
    while (heldFor_ >= nextRepeat_) {
      MoveFocus(*held_);
      nextRepeat_ += interval;
    }
  }
  FollowLayer(CollectLayer());
  if (!pointer_.down && !focusShown_ && mouseAt_) hovered_ = ButtonAt(world_, *mouseAt_);
  RefreshStates();
}

// ---- pointer ----

void Input::UsePointer() {
  // Hides the focus but keeps focus_, so the gamepad later resumes where it was. Dropping the held
  // submit means its release no longer presses.
  focusShown_ = false;
  submitHeld_.Reset();
}

void Input::PointerDown(Vector2 p, bool touch, SDL_FingerID finger) {
  if (pointer_.down) return;  // one pointer at a time; other fingers are ignored
  UsePointer();
  pointer_ = Pointer{};
  pointer_.down = true;
  pointer_.touch = touch;
  pointer_.finger = finger;
  pointer_.start = p;
  pointer_.last = p;
  // Both the button and the list under the pointer are remembered; the distance moved decides
  // later which of them gets the gesture.
  pointer_.button = engine::ButtonAt(world_, p);
  pointer_.scroll = engine::ScrollRectAt(world_, p);
  if (ScrollRect* s = pointer_.scroll.get()) s->StopMovement();  // a touch catches a gliding list
  hovered_.Reset();
  RefreshStates();
}

void Input::PointerMove(Vector2 p) {
  if (!pointer_.down) {
    if (!focusShown_) hovered_ = engine::ButtonAt(world_, p);
    RefreshStates();
    return;
  }
  const Vector2 delta = p - pointer_.last;
  pointer_.last = p;
  ScrollRect* scroll = pointer_.scroll.get();
  if (!pointer_.dragging) {
    // The threshold grows with the canvas scale: a setting of 10 at scale 2 needs more than 20
    // pixels.
    const float threshold = settings_.dragThreshold * std::max(0.01f, world_.canvasScale());
    if (scroll && Length(p - pointer_.start) > threshold) {
      pointer_.dragging = true;
      pointer_.button.Reset();  // a drag is not a press
      scroll->BeginDrag();
      // Hands over the whole distance since the press, so the content catches up with the pointer;
      // later moves pass just their own step.
      scroll->Drag(p - pointer_.start);
    }
  } else if (scroll) {
    scroll->Drag(delta);
  }
  RefreshStates();
}

void Input::PointerUp(Vector2 p) {
  if (!pointer_.down) return;
  if (p != pointer_.last) PointerMove(p);
  Button* press = nullptr;
  if (pointer_.dragging) {
    if (ScrollRect* s = pointer_.scroll.get()) s->EndDrag();
  } else if (Button* b = pointer_.button.get(); b && engine::ButtonAt(world_, p) == b) {
    press = b;
  }
  const bool touch = pointer_.touch;
  pointer_ = Pointer{};
  hovered_ = touch ? nullptr : engine::ButtonAt(world_, p);
  RefreshStates();
  if (press) {
    RememberPress(*press);
    press->Press();
  }
}

void Input::Wheel(Vector2 steps, Vector2 at) {
  if (steps.x == 0 && steps.y == 0) return;
  UsePointer();
  ScrollRect* s = engine::ScrollRectAt(world_, at);
  if (!s || (pointer_.down && pointer_.dragging)) return;
  s->StopMovement();
  // Turning the wheel away from the user shows what lies above: the content moves down.
  s->ScrollWheel({-steps.x, -steps.y});
}

// ---- back key ----

void Input::BackDown(int source) {
  // backHeld_ has one bit per source, so overlapping keys act as one press. Escape, then B, gives
  // 1, then 5, with backDown set once; releasing Escape leaves 4, and releasing B sets backUp.
  if (backHeld_ & source) return;
  const bool first = backHeld_ == 0;
  backHeld_ |= source;
  if (first) world_.input().backDown = true;
}

void Input::BackUp(int source) {
  // A release whose press was not recorded must not raise backUp.
  if (!(backHeld_ & source)) return;
  backHeld_ &= ~source;
  if (backHeld_ == 0) world_.input().backUp = true;
}

// ---- secondary action, shoulders, text ----

void Input::Secondary() {
  UseFocus();  // the first press acts on where the focus waited
  engine::FrameInput& in = world_.input();
  in.secondaryDown = true;
  Button* f = focused();
  in.secondaryTarget = f ? &f->gameObject() : nullptr;
}

void Input::Shoulder(int sign) {
  if (!world_.IsInputClaimed(engine::InputClaim::Shoulders)) {
    Page(sign);
    return;
  }
  engine::FrameInput& in = world_.input();
  in.shoulderSteps = std::clamp(in.shoulderSteps + sign, -(1 << 16), 1 << 16);
}

void Input::Shortcut(engine::PadShortcut::Pad pad) {
  UseFocus();
  for (Button* b : CollectLayer().buttons) {
    auto* shortcut = EnabledComponent<engine::PadShortcut>(b->gameObject(), engine::UiRole::PadShortcut);
    if (!shortcut || shortcut->pad != pad) continue;
    RememberPress(*b);
    b->Press();
    return;
  }
}

void Input::Trigger(Uint8 axis, Sint16 value) {
  const int side = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
  const float v = std::clamp(static_cast<float>(value) / 32767.0f, 0.0f, 1.0f);
  bool& held = triggerHeld_[side];
  if (!held && v >= settings_.triggerPress) {
    held = true;
    Page(side == 0 ? -1 : 1);
  } else if (held && v <= settings_.triggerRelease) {
    held = false;
  }
}

void Input::TypeText(const char* utf8) {
  if (!utf8 || !world_.IsInputClaimed(engine::InputClaim::Text)) return;
  std::string& typed = world_.input().typed;
  const std::size_t room =
      engine::FrameInput::kMaxTypedBytes - std::min(typed.size(), engine::FrameInput::kMaxTypedBytes);
  std::string_view text(utf8);
  if (text.size() > room) {
    // Cut before the character that does not fit, never inside one.
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut);
  }
  typed.append(text);
}

void Input::FollowFocusRequest() {
  const GameObject* wanted = world_.focusRequest().get();
  if (!world_.focusRequest().WasSet()) return;
  if (!wanted || !wanted->activeInHierarchy()) {
    world_.ClearFocusRequest();
    return;
  }
  Button* b = EnabledComponent<Button>(*wanted, engine::UiRole::Button);
  if (!b || !b->CanPress()) return;  // not pressable yet (a list switching it on): next frame
  world_.ClearFocusRequest();
  FollowLayer(CollectLayer());
  focusAtStart_ = false;
  Focus(b);
  RefreshStates();
}

void Input::FollowTextClaim() {
  const bool claimed = world_.IsInputClaimed(engine::InputClaim::Text);
  if (claimed == textStarted_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  textStarted_ = claimed;
  if (claimed)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// ---- gamepads ----

void Input::ControllerAdded(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    engine::Log::Error("input: cannot open gamepad " + std::to_string(deviceIndex) + ": " + SDL_GetError() +
                       "; reconnect it to try again");
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (controllers_.count(id)) {
    SDL_GameControllerClose(controller);  // already open: drop the extra reference
    return;
  }
  controllers_[id] = controller;
  const char* name = SDL_GameControllerName(controller);
  engine::Log::Info(std::string("input: gamepad connected: ") + (name ? name : "unnamed"));
  // A pad in hand: its focus shows from now on, before its first press.
  if (!pointer_.down) UseFocus();
}

void Input::ControllerRemoved(SDL_JoystickID id) {
  auto it = controllers_.find(id);
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(it->second);
  controllers_.erase(it);
  engine::Log::Info("input: gamepad disconnected");
  held_.reset();
  stickDir_.reset();
  stickX_ = stickY_ = 0;
  triggerHeld_[0] = triggerHeld_[1] = false;
  BackUp(kGamepadB);
}

void Input::ControllerButton(Uint8 button, bool down) {
  auto direction = [&](Direction d) {
    if (down)
      Hold(d);
    else if (held_ == d)
      Hold(std::nullopt);
  };
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      direction(Direction::Up);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      direction(Direction::Down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      direction(Direction::Left);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      direction(Direction::Right);
      break;
    case SDL_CONTROLLER_BUTTON_A:
      Submit(down);
      break;
    case SDL_CONTROLLER_BUTTON_B:
      if (down)
        BackDown(kGamepadB);
      else
        BackUp(kGamepadB);
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      if (down) Secondary();
      break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      if (down) Shoulder(-1);
      break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      if (down) Shoulder(1);
      break;
    case SDL_CONTROLLER_BUTTON_X:
      if (down) Shortcut(engine::PadShortcut::Pad::X);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      if (down) Shortcut(engine::PadShortcut::Pad::Start);
      break;
    default:
      break;
  }
}

void Input::Stick(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
  const float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    Trigger(axis, value);
    return;
  }
  if (axis == SDL_CONTROLLER_AXIS_LEFTX)
    stickX_ = v;
  else if (axis == SDL_CONTROLLER_AXIS_LEFTY)
    stickY_ = v;  // positive is down
  else
    return;
  std::optional<Direction> d;
  const float ax = std::fabs(stickX_), ay = std::fabs(stickY_);
  const float deadZone = deadZoneOf_ ? deadZoneOf_(pad, settings_.stickDeadZone) : settings_.stickDeadZone;
  if (std::max(ax, ay) >= deadZone) {
    if (ax > ay)
      d = stickX_ > 0 ? Direction::Right : Direction::Left;
    else
      d = stickY_ > 0 ? Direction::Down : Direction::Up;
  }
  if (d == stickDir_) return;
  const std::optional<Direction> previous = stickDir_;
  stickDir_ = d;
  if (d)
    Hold(d);
  else if (held_ == previous)
    Hold(std::nullopt);
}

// ---- focus ----

bool Input::UseFocus() {
  const bool wasShown = focusShown_;
  focusShown_ = true;
  hovered_.Reset();
  const FocusLayer layer = CollectLayer();
  FollowLayer(layer);
  if (!focus_) focus_ = StartButton(layer);
  if (!wasShown)
    if (Button* f = focus_.get()) ScrollIntoView(*f);
  RefreshStates();
  return wasShown;
}

void Input::Navigate(Direction d) {
  // The first touch of the pad acts as well: it moves from where the focus was waiting.
  UseFocus();
  MoveFocus(d);
  RefreshStates();
}

// Makes the first move at once and restarts the timer for the repeats that Update makes; an empty
// direction stops them.
void Input::Hold(std::optional<Direction> d) {
  held_ = d;
  heldFor_ = 0;
  nextRepeat_ = std::max(0.0f, settings_.repeatDelay);
  if (d) Navigate(*d);
}

void Input::Submit(bool down) {
  if (down) {
    UseFocus();
    submitHeld_ = focus_;
    RefreshStates();
    return;
  }
  Button* b = submitHeld_.get();
  submitHeld_.Reset();
  RefreshStates();
  if (b && b == focus_.get()) {
    RememberPress(*b);
    b->Press();
  }
}

void Input::Page(int sign) {
  UseFocus();
  const FocusLayer layer = CollectLayer();
  Button* from = focus_.get();
  ScrollRect* scroll = from ? EnclosingScroll(from->gameObject()) : nullptr;
  if (!scroll) {
    for (Button* b : layer.buttons)
      if ((scroll = EnclosingScroll(b->gameObject()))) break;
  }
  if (!scroll || !scroll->content) return;
  const Rect view = scroll->viewRect();
  const Rect content = scroll->content->rect().worldRect();
  const float share = std::clamp(settings_.pageShare, 0.1f, 1.0f);
  Vector2 move{};
  if (scroll->vertical) {
    // Next page: the content moves up to show what lies below.
    const float room = sign > 0 ? view.y - content.y : content.yMax() - view.yMax();
    move.y = std::min(view.height * share, std::max(0.0f, room)) * static_cast<float>(sign);
  } else if (scroll->horizontal) {
    const float room = sign > 0 ? content.xMax() - view.xMax() : view.x - content.x;
    move.x = -std::min(view.width * share, std::max(0.0f, room)) * static_cast<float>(sign);
  }
  if (move.x == 0 && move.y == 0) return;
  const std::optional<Vector2> was = from ? std::optional(Center(from->rect().worldRect())) : std::nullopt;
  scroll->StopMovement();
  scroll->ScrollBy(move);
  // The focus goes to the button of that view now nearest to where it was, whole ones first.
  Button* nearest = nullptr;
  float best = 0;
  bool nearestWhole = false;
  const Vector2 anchor = was.value_or(Center(view));
  for (Button* b : layer.buttons) {
    if (EnclosingScroll(b->gameObject()) != scroll) continue;
    const auto part = VisiblePart(b->gameObject());
    if (!part) continue;
    const Rect r = b->rect().worldRect();
    const bool whole = part->width >= r.width - 0.01f && part->height >= r.height - 0.01f;
    const float d = Length(Center(r) - anchor);
    if (!nearest || (whole && !nearestWhole) || (whole == nearestWhole && d < best)) {
      nearest = b;
      best = d;
      nearestWhole = whole;
    }
  }
  if (nearest) {
    focusAtStart_ = false;
    Focus(nearest);
  }
  RefreshStates();
}

bool Input::MoveFocus(Direction direction) {
  const FocusLayer layer = CollectLayer();
  FollowLayer(layer);
  Button* from = focus_.get();
  focusAtStart_ = false;
  if (!from) {
    Focus(FirstButton(layer));
    return focus_.get() != nullptr;
  }
  Button* best = FocusCandidate(*from, direction);
  // A move straight back returns to where the last one started, when that still lies that way.
  if (Button* back = wayBack_.to.get();
      back && best && from == wayBack_.from.get() && direction == wayBack_.direction && back != best &&
      std::find(layer.buttons.begin(), layer.buttons.end(), back) != layer.buttons.end() &&
      VisiblePart(back->gameObject())) {
    const Vector2 v = Center(back->rect().worldRect()) - Center(from->rect().worldRect());
    const Vector2 d = Towards(direction);
    if (v.x * d.x + v.y * d.y > 0.5f) best = back;
  }
  if (!best) return false;
  wayBack_ = {engine::Ref<Button>(from), engine::Ref<Button>(best), Opposite(direction)};
  Focus(best);
  RefreshStates();
  return true;
}

std::vector<Button*> Input::FocusableButtons() const { return CollectLayer().buttons; }

Button* Input::FocusCandidate(const Button& from, Direction direction) const {
  const FocusLayer layer = CollectLayer();
  constexpr float kEven = 0.5f;  // pixels within which two scores count as the same
  const Vector2 d = Towards(direction);
  const Rect fromRect = from.rect().worldRect();
  const Vector2 c = Center(fromRect);
  const bool vertical = direction == Direction::Up || direction == Direction::Down;
  const ScrollRect* fromScroll = EnclosingScroll(from.gameObject());
  Button* best = nullptr;
  float bestScore = 0;
  float bestOrder = 0;
  bool bestInLine = false;
  const Button* fromOwner = EnclosingButton(from);
  for (Button* b : layer.buttons) {
    if (b == &from) continue;
    // A button inside another (an entry's star) and its owner are each other's stops only sideways
    // (or among its siblings): moving up and down a list goes from entry to entry.
    if (const Button* owner = EnclosingButton(*b);
        owner && owner != fromOwner && !(owner == &from && !vertical))
      continue;
    if (b == fromOwner && vertical) continue;
    // A button scrolled out of sight is reached only by moving inside its own scroll view.
    if (!VisiblePart(b->gameObject()) && (!fromScroll || EnclosingScroll(b->gameObject()) != fromScroll))
      continue;
    const Rect r = b->rect().worldRect();
    const Vector2 v = Center(r) - c;
    const float along = v.x * d.x + v.y * d.y;
    if (along <= 0.5f) continue;  // not in the half-plane of the direction
    // A button wholly above or below the focus and across part of its width is reached by Up or Down,
    // not sideways (a filter over a card's corner), and one wholly beside it likewise by Left or Right.
    const bool acrossWidth = r.x < fromRect.xMax() && r.xMax() > fromRect.x;
    const bool acrossHeight = r.y < fromRect.yMax() && r.yMax() > fromRect.y;
    if (vertical ? acrossHeight && !acrossWidth : acrossWidth && !acrossHeight) continue;
    // In line when one lies straight across from the other's middle: a wide button and the small
    // ones under it, or a small button over a wide one. Then only the distance counts.
    const bool inLine =
        vertical ? Within(c.x, r.x, r.xMax()) || Within(r.x + r.width / 2, fromRect.x, fromRect.xMax())
                 : Within(c.y, r.y, r.yMax()) || Within(r.y + r.height / 2, fromRect.y, fromRect.yMax());
    const float across = inLine ? 0 : std::fabs(v.x * d.y - v.y * d.x);
    const float score = along + settings_.perpendicularWeight * across;
    // Even scores go in reading order: the leftmost, or the upper one.
    const float order = vertical ? r.x : -r.yMax();
    // Sideways, a button in the row beats one off it, however near (a card's left goes to the rail
    // beside it, not to the chip above).
    const bool rowFirst = !vertical && best && inLine != bestInLine;
    if (rowFirst ? inLine
                 : !best || score < bestScore - kEven || (score <= bestScore + kEven && order < bestOrder)) {
      best = b;
      bestScore = score;
      bestOrder = order;
      bestInLine = inLine;
    }
  }
  return best;
}

void Input::SetFocus(Button* button) {
  FollowLayer(CollectLayer());
  focusShown_ = true;
  focusAtStart_ = false;
  hovered_.Reset();
  Focus(button);
  RefreshStates();
}

void Input::Focus(Button* button) {
  focus_ = button;
  // While the pointer leads, a change of focus must not make lists jump.
  if (button && focusShown_) ScrollIntoView(*button);
}

Button* Input::focused() const {
  Button* f = focus_.get();
  // Null while the focus is hidden or its button cannot be pressed. FrontEnd relies on this to
  // decide whether to keep frames coming and whether to draw the ring.
  return focusShown_ && f && f->CanPress() ? f : nullptr;
}

std::optional<Rect> Input::focusRect() const {
  const Button* f = focused();
  return f ? VisiblePart(f->gameObject()) : std::nullopt;
}

void Input::ScrollIntoView(Button& button) {
  for (ScrollRect* s = EnclosingScroll(button.gameObject()); s; s = EnclosingScroll(s->gameObject())) {
    Rect r = button.rect().worldRect();
    const float under = std::max(0.0f, coveredFoot_ - s->viewRect().y);  // room for the covered foot
    ScrollToShow(*s, {r.x, r.y - under, r.width, r.height + under});
  }
}

// Goes through the shown targets in drawing order; an object whose input rectangle covers the whole
// canvas (a screen's or a pop-up's background) hides every button drawn before it, as it does for the
// pointer. The targets come from the world's index, so a scroll's move reads rectangles, not the tree.
void Input::WalkLayer() const {
  const engine::PointerIndex& index = world_.pointerIndex();
  if (walk_.stamp == world_.changeStamp() && walk_.stamp != 0) return;
  walk_.stamp = world_.changeStamp();
  walk_.steps.clear();
  const Rect canvas = world_.canvasRect();
  const std::vector<std::optional<Rect>> clips = engine::TargetClips(index.targets);
  for (std::size_t i = 0; i < index.targets.size(); ++i) {
    const engine::PointerTarget& t = index.targets[i];
    if (const std::optional<Rect> r = t.mayTakeInput ? engine::InputRectOf(t) : std::nullopt) {
      if (Covers(clips[i] ? engine::Intersect(*clips[i], *r) : *r, canvas))
        walk_.steps.emplace_back(t.object, nullptr);
    }
    if (t.button) walk_.steps.emplace_back(nullptr, t.button);
  }
}

// Replays the steps so that the last blocker wins: button A, blocker P, button B give blocker P
// with B alone. CanPress is asked here rather than stored in the walk.
Input::FocusLayer Input::CollectLayer() const {
  WalkLayer();
  FocusLayer layer;
  for (const auto& [blocker, button] : walk_.steps) {
    if (blocker) {
      layer.blocker = blocker;
      layer.buttons.clear();
    } else if (button->CanPress()) {
      layer.buttons.push_back(button);
    }
  }
  return layer;
}

Button* Input::FirstButton(const FocusLayer& layer) const {
  // Prefers the first button in drawing order that can be seen; one scrolled out of view is taken
  // when none is visible.
  for (Button* b : layer.buttons)
    if (VisiblePart(b->gameObject())) return b;
  return layer.buttons.empty() ? nullptr : layer.buttons.front();
}

Button* Input::StartButton(const FocusLayer& layer, bool* settled) const {
  auto inLayer = [&](const Button* b) {
    return b && std::find(layer.buttons.begin(), layer.buttons.end(), b) != layer.buttons.end();
  };
  if (settled) *settled = true;
  if (const engine::FirstFocus* first = FirstFocusOf(layer.blocker)) {
    Button* b = first->button.get();
    if (!b || inLayer(b)) return b;
  } else if (auto it = layer.blocker ? lastPressed_.find(layer.blocker->Path()) : lastPressed_.end();
             it != lastPressed_.end()) {
    // The paths and texts are read again only when what is shown or what was pressed changed.
    LastPressedMatch& m = lastMatch_;
    if (m.stamp != world_.shownStamp() || m.blocker != layer.blocker || m.key != &it->second ||
        m.pressed != pressCount_ || m.count != layer.buttons.size()) {
      m = {world_.shownStamp(), layer.blocker,        &it->second,
           pressCount_,         layer.buttons.size(), engine::Ref<Button>()};
      for (Button* b : layer.buttons)
        if (EnclosingScroll(b->gameObject()) && PressKey(*b) == it->second) {
          m.found = b;
          break;
        }
    }
    if (Button* b = m.found.get(); b && inLayer(b)) return b;
  } else {
    // Without a FirstFocus a list's first entry is what the screen is for, ahead of its header.
    for (Button* b : layer.buttons)
      if (EnclosingScroll(b->gameObject()) && VisiblePart(b->gameObject())) return b;
    Button* b = FirstButton(layer);
    if (settled) *settled = b != nullptr;
    return b;
  }
  if (settled) *settled = false;  // the wanted button may come (a list filling, a button enabled)
  return FirstButton(layer);
}

// Only a list's entries are remembered: a screen's own buttons (its back button) are not what the
// player comes back for.
void Input::RememberPress(const Button& button) {
  const GameObject* blocker = static_cast<const GameObject*>(blocker_.object());
  if (!blocker || !EnclosingScroll(button.gameObject())) return;
  lastPressed_[blocker->Path()] = PressKey(button);
  ++pressCount_;
}

// Keeps the focus on a shown button: a new screen or pop-up starts it on its first button, and a
// pop-up that closes gives the focus back to where it was on the screen below.
void Input::FollowLayer(const FocusLayer& layer) {
  auto inLayer = [&](const Button* b) {
    return b && std::find(layer.buttons.begin(), layer.buttons.end(), b) != layer.buttons.end();
  };
  const GameObject* previous = static_cast<const GameObject*>(blocker_.object());
  if (blockerKnown_ && layer.blocker == previous) {
    // A start that could not be had at first (a list still filling, a button not yet pressable)
    // is taken once it can, unless the player has moved since.
    if (focusAtStart_ || !inLayer(focus_.get())) {
      if (!focusAtStart_) startTries_ = kStartTries;
      bool settled = false;
      Button* start = StartButton(layer, &settled);
      if (start != focus_.get() && (start || !inLayer(focus_.get()))) Focus(start);
      focusAtStart_ = !settled && --startTries_ > 0;
    }
    return;
  }
  std::erase_if(covered_, [](const Covered& c) { return !c.blocker.IsAlive(); });
  Button* restore = nullptr;
  auto back = std::find_if(covered_.begin(), covered_.end(),
                           [&](const Covered& c) { return c.blocker.object() == layer.blocker; });
  if (back != covered_.end()) {
    if (inLayer(back->focus.get())) restore = back->focus.get();
    covered_.erase(back, covered_.end());
  } else if (previous && previous->activeInHierarchy() && !previous->isMarkedForDestroy()) {
    covered_.push_back({blocker_, focus_});  // a pop-up over a screen that stays shown
    if (covered_.size() > kMaxCovered) covered_.erase(covered_.begin());
  }
  blocker_ = engine::RefBase(layer.blocker);
  blockerKnown_ = true;
  submitHeld_.Reset();
  startTries_ = kStartTries;
  focusAtStart_ = !restore;
  Focus(restore ? restore : StartButton(layer));
}

// ---- button states ----

void Input::RefreshStates() {
  std::vector<std::pair<Button*, Button::State>> wanted;
  if (pointer_.down && !pointer_.dragging) {
    if (Button* b = pointer_.button.get()) {
      // The pressed look follows the pointer: it goes when the pointer slides off the button and
      // returns when it comes back.
      const bool over = engine::ButtonAt(world_, pointer_.last) == b;
      wanted.emplace_back(b, over ? Button::State::Pressed : Button::State::Normal);
    }
  }
  if (!pointer_.down)
    if (Button* b = hovered_.get()) wanted.emplace_back(b, Button::State::Highlighted);
  if (focusShown_)
    if (Button* f = focus_.get())
      wanted.emplace_back(f, submitHeld_.get() == f ? Button::State::Pressed : Button::State::Highlighted);
  // Buttons styled last time but no longer wanted go back to Normal before the new states are set;
  // destroyed ones are skipped.
  for (const auto& ref : styled_) {
    Button* b = ref.get();
    if (!b) continue;
    const bool kept = std::any_of(wanted.begin(), wanted.end(), [&](const auto& w) { return w.first == b; });
    if (!kept) b->SetState(Button::State::Normal);
  }
  styled_.clear();
  for (const auto& [b, state] : wanted) {
    // If a button is listed twice, the later entry stands, so the focus overrides the pointer.
    b->SetState(state);
    styled_.emplace_back(b);
  }
}

}  // namespace desktop
