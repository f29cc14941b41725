// A pressable UI button: click handlers (calls bound in the scene and listeners from code), an
// interactable switch, and the tint its target image takes in each visual state.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/Image.h"

namespace engine {

class Button : public Component {
 public:
  UiRole uiRole() const override { return UiRole::Button; }
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Image> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  Event onClick;

  // Runs the click handlers when the button is enabled, interactable and its object shown, after
  // the Starts of components shown since the last frame (World::RunPendingStarts). Returns whether
  // it ran them.
  bool Press();
  // True when a press would run the handlers now.
  bool CanPress() const;

  // The visual state the front end sets (pointer over, held); reads Disabled while it cannot be pressed.
  void SetState(State s) { state_ = s; }
  State state() const { return CanPress() ? state_ : State::Disabled; }
  // The tint for the target graphic in the current state (white without a colour transition).
  Color stateColor() const;

  static void Describe(TypeInfo<Button>& t);

 private:
  State state_ = State::Normal;
};
void DescribeEnum(EnumInfo<Button::Transition>& e);
void DescribeEnum(EnumInfo<Button::State>& e);

}  // namespace engine
