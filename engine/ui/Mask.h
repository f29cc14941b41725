// A clipping marker: the object's children are drawn (and take pointer presses) only inside its
// rectangle. MaskClip gives the clip that all such markers above an object make together.
#pragma once

#include <optional>

#include "engine/Component.h"

namespace engine {

class Mask : public Component {
 public:
  UiRole uiRole() const override { return UiRole::Clip; }
  bool showMaskGraphic = true;  // draw the object's own image, or use it only as the clip shape

  static void Describe(TypeInfo<Mask>& t);
};

// The intersection of the rectangles (screen pixels) of every enabled Mask or RectMask2D on the
// object and its ancestors; none when nothing clips it. An empty intersection has zero size.
std::optional<Rect> MaskClip(const GameObject& object);
// The intersection of two rectangles (zero size when they do not meet).
Rect Intersect(Rect a, Rect b);
// True when the component clips its object's children (an enabled Mask or RectMask2D).
bool IsClipping(const Component& c);

}  // namespace engine
