// A gamepad button that presses this object's button from anywhere on its screen or pop-up (X for a
// search, Start for the settings), while the button can take the focus there.
#pragma once

#include "engine/Component.h"

namespace engine {

class PadShortcut : public Component {
 public:
  UiRole uiRole() const override { return UiRole::PadShortcut; }
  enum class Pad { X, Start };
  Pad pad = Pad::X;

  static void Describe(TypeInfo<PadShortcut>& t);
};

void DescribeEnum(EnumInfo<PadShortcut::Pad>& e);

}  // namespace engine
