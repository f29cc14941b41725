// Button: press rules, state colours and the field table.
#include "engine/ui/Button.h"

#include "engine/World.h"

namespace engine {

// Decides whether a button can be pressed, runs its click handlers and picks its tint. One test
// serves all three: Press checks it before invoking onClick, and state() in the header reads
// Disabled while it fails, so stateColor follows it as well. Press also starts waiting components
// first, since handlers may use them.
bool Button::CanPress() const {
  const GameObject& o = gameObject();
  return enabled() && interactable && o.activeInHierarchy() && !o.isTemplate() && !o.isMarkedForDestroy();
}

bool Button::Press() {
  // The handlers may reach components shown since the last frame: they start first.
  world().RunPendingStarts();
  // Tested after the pending starts, because a Start that has just run may have disabled or hidden
  // this button.
  if (!CanPress()) return false;
  onClick.Invoke();
  return true;
}

Color Button::stateColor() const {
  if (transition != Transition::ColorTint) return Color{1, 1, 1, 1};
  switch (state()) {
    case State::Normal:
      return normalColor;
    case State::Highlighted:
      return highlightedColor;
    case State::Pressed:
      return pressedColor;
    case State::Disabled:
      return disabledColor;
  }
  return normalColor;
}

void Button::Describe(TypeInfo<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("transition", &Button::transition)
      .field("targetGraphic", &Button::targetGraphic)
      .field("normalColor", &Button::normalColor)
      .field("highlightedColor", &Button::highlightedColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("onClick", &Button::onClick);
}

}  // namespace engine
