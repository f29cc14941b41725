// SDL input for the engine: mouse and touch press buttons and drag scroll views, the wheel scrolls,
// Escape / the Android back key / the gamepad's B are the back key, and a gamepad (or the arrow keys)
// moves a visible focus between the shown, interactable buttons, starting on each screen's
// FirstFocus. Y / Insert is the secondary action; the shoulders ([ / ]) page a list unless a
// component claims them, the triggers (Page Up / Page Down) always page it; X and Start (F3 and F10)
// press the button that carries their PadShortcut; typed text reaches a component that claims it.
#pragma once

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PadShortcut.h"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
class World;
}  // namespace engine

namespace desktop {

struct InputSettings {
  float dragThreshold = 10;       // reference units a pointer moves before a press becomes a drag
  float stickDeadZone = 0.5f;     // share of the stick's travel that does nothing
  float repeatDelay = 0.4f;       // seconds a direction is held before it repeats
  float repeatInterval = 0.12f;   // seconds between repeats
  float perpendicularWeight = 2;  // how much a sideways offset counts against a focus candidate
  float pageShare = 0.9f;         // share of the view a shoulder button pages
  float triggerPress = 0.5f;      // share of a trigger's travel that presses it
  float triggerRelease = 0.3f;    // and below which it is released again
};

enum class Direction { Up, Down, Left, Right };

class Input {
 public:
  explicit Input(engine::World& world, InputSettings settings = {});
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Window size in points and drawable size in pixels, to map event positions to screen pixels.
  // Until called, event positions are taken as screen pixels (y down).
  void SetWindowGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  void HandleEvent(const SDL_Event& event);
  // Once per frame, after the world's frame: follows screen and pop-up changes, repeats held
  // directions and keeps the button states current.
  void Update(float realSeconds);

  // The button with the gamepad focus while the focus is shown (after gamepad or arrow-key use,
  // until the pointer is used); none otherwise.
  engine::Button* focused() const;
  // The part of the focused button's rectangle (screen pixels, y up) that is not clipped away.
  std::optional<engine::Rect> focusRect() const;
  // Focuses a button (scrolled into view) and shows the focus.
  void SetFocus(engine::Button* button);
  // Moves the focus one step; false when no button lies that way.
  bool MoveFocus(Direction direction);
  // The buttons the focus can reach now (those of the top-most screen or pop-up), in drawing order.
  std::vector<engine::Button*> FocusableButtons() const;
  // Where one step from `from` that way would go, among FocusableButtons(); none when nothing lies
  // that way. Changes nothing.
  engine::Button* FocusCandidate(const engine::Button& from, Direction direction) const;

  // The stick dead zone of one pad (a share of its travel); settings.stickDeadZone without one.
  void SetDeadZoneSource(std::function<float(SDL_JoystickID, float)> source) {
    deadZoneOf_ = std::move(source);
  }

  int controllerCount() const { return static_cast<int>(controllers_.size()); }
  // The screen height (pixels from the bottom) that an overlay covers, the help bar: the focus is
  // scrolled clear of it.
  void SetCoveredFoot(float pixels) { coveredFoot_ = pixels; }

 private:
  struct Pointer {
    bool down = false;
    bool touch = false;
    SDL_FingerID finger = 0;
    engine::Vector2 start{};
    engine::Vector2 last{};
    engine::Ref<engine::Button> button;
    engine::Ref<engine::ScrollRect> scroll;
    bool dragging = false;
  };
  // The buttons the focus can reach: those drawn after the last object that blocks the whole canvas.
  struct FocusLayer {
    std::vector<engine::Button*> buttons;
    const engine::GameObject* blocker = nullptr;
  };
  // One pass over the world's index of shown targets (engine/ui/Pointer.h), kept until the world's
  // tree, states or layout change: the objects that cover the canvas and the enabled buttons, in
  // hierarchy order. Whether a button can be pressed is read at each use.
  struct LayerWalk {
    unsigned long long stamp = 0;
    std::vector<std::pair<const engine::GameObject*, engine::Button*>> steps;  // a blocker or a button
  };
  // The button of the layer that matches the one last pressed on its screen, kept while nothing
  // shown and nothing pressed changes.
  struct LastPressedMatch {
    unsigned long long stamp = 0;
    const engine::GameObject* blocker = nullptr;
    const std::string* key = nullptr;
    unsigned pressed = 0;
    std::size_t count = 0;  // buttons in the layer
    engine::Ref<engine::Button> found;
  };
  struct Covered {
    engine::RefBase blocker;
    engine::Ref<engine::Button> focus;
  };

  engine::Vector2 ToScreen(float x, float y) const;
  engine::Vector2 FingerToScreen(float x, float y) const;
  // One family of events each, as HandleEvent sorts them.
  void MouseEvent(const SDL_Event& e);
  void FingerEvent(const SDL_TouchFingerEvent& finger);
  void WindowEvent(const SDL_WindowEvent& window);
  void KeyEvent(const SDL_KeyboardEvent& key);
  void ControllerEvent(const SDL_Event& e);
  void PointerDown(engine::Vector2 p, bool touch, SDL_FingerID finger);
  void PointerMove(engine::Vector2 p);
  void PointerUp(engine::Vector2 p);
  void Wheel(engine::Vector2 steps, engine::Vector2 at);
  void BackDown(int source);
  void BackUp(int source);
  void Navigate(Direction d);
  void Hold(std::optional<Direction> d);
  void Submit(bool down);
  void Page(int sign);
  void Shoulder(int sign);
  void Secondary();
  // X or Start: presses the reachable button that carries that shortcut.
  void Shortcut(engine::PadShortcut::Pad pad);
  void Trigger(Uint8 axis, Sint16 value);
  void TypeText(const char* utf8);
  // Starts or stops the system's text input (and its input method) as the text claim comes and goes.
  void FollowTextClaim();
  // Moves the focus where the app asked for it (a jump in a list), once that button can be pressed.
  void FollowFocusRequest();
  void Stick(SDL_JoystickID pad, Uint8 axis, Sint16 value);
  void ControllerButton(Uint8 button, bool down);
  void ControllerAdded(int deviceIndex);
  void ControllerRemoved(SDL_JoystickID id);
  void UsePointer();
  bool UseFocus();

  FocusLayer CollectLayer() const;
  void WalkLayer() const;
  void FollowLayer(const FocusLayer& layer);
  engine::Button* FirstButton(const FocusLayer& layer) const;
  // The button the layer opens with: its screen's FirstFocus, the entry last opened there, or the
  // first button; none when a FirstFocus names none. `settled` is false while the wanted one is
  // not there yet (the first button stands in).
  engine::Button* StartButton(const FocusLayer& layer, bool* settled = nullptr) const;
  // Remembers the pressed button as the one its screen reopens with.
  void RememberPress(const engine::Button& button);
  void Focus(engine::Button* button);
  void ScrollIntoView(engine::Button& button);
  void RefreshStates();

  engine::World& world_;
  InputSettings settings_;
  float scaleX_ = 1, scaleY_ = 1;  // drawable pixels per window point
  int drawableHeight_ = -1;        // -1: the world's screen height
  int drawableWidth_ = -1;

  Pointer pointer_;
  engine::Ref<engine::Button> hovered_;
  std::optional<engine::Vector2> mouseAt_;
  int backHeld_ = 0;  // one bit per back source held

  engine::Ref<engine::Button> focus_;
  // The last move, so that the opposite one goes back where it started.
  struct WayBack {
    engine::Ref<engine::Button> to;    // where the last move started
    engine::Ref<engine::Button> from;  // where it went
    Direction direction = Direction::Up;
  };
  WayBack wayBack_;
  engine::Ref<engine::Button> submitHeld_;
  bool focusShown_ = false;
  bool focusAtStart_ = false;  // the focus is still where its layer started it: a later start may move it
  int startTries_ = 0;         // follow-ups left for the wanted start to appear
  // Per screen (its blocker's path), the button pressed there last (its path and its first text).
  std::unordered_map<std::string, std::string> lastPressed_;
  engine::RefBase blocker_;
  bool blockerKnown_ = false;
  std::vector<Covered> covered_;
  mutable LayerWalk walk_;
  unsigned pressCount_ = 0;
  mutable LastPressedMatch lastMatch_;

  std::optional<Direction> held_;
  float heldFor_ = 0;
  float nextRepeat_ = 0;
  std::optional<Direction> stickDir_;
  float stickX_ = 0, stickY_ = 0;
  bool triggerHeld_[2] = {false, false};  // left, right

  bool textStarted_ = false;  // this input started SDL's text input for a claim
  float coveredFoot_ = 0;

  std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers_;
  std::function<float(SDL_JoystickID, float)> deadZoneOf_;
  std::vector<engine::Ref<engine::Button>> styled_;
};

}  // namespace desktop
