// The button a screen or pop-up opens with the gamepad focus on, placed on the screen's object:
// the front end's focus starts there instead of on the first button drawn. Unset: no button has
// the focus at first (a move reaches them all).
#pragma once

#include "engine/Component.h"

namespace engine {

class Button;

class FirstFocus : public Component {
 public:
  Ref<Button> button;

  static void Describe(TypeInfo<FirstFocus>& t);
};

}  // namespace engine
