// A rectangular clipping marker: the object's children are drawn only inside its rectangle, with
// no graphic of its own needed.
#pragma once

#include "engine/Component.h"

namespace engine {

class RectMask2D : public Component {
 public:
  UiRole uiRole() const override { return UiRole::Clip; }
  static void Describe(TypeInfo<RectMask2D>& t);
};

}  // namespace engine
