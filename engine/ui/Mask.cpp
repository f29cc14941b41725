// Mask: the field table and the clip rectangle of an object.
#include "engine/ui/Mask.h"

#include <algorithm>

#include "engine/ui/RectMask2D.h"

namespace engine {

// Finds the rectangle an object is clipped to by walking from the object up to its root and
// intersecting the world rectangle of each one that carries an enabled clip component.
void Mask::Describe(TypeInfo<Mask>& t) { t.field("showMaskGraphic", &Mask::showMaskGraphic); }

Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Spans that do not meet would give a negative size: 0..10 and 20..30 give -10, held at 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool IsClipping(const Component& c) { return c.enabled() && c.uiRole() == UiRole::Clip; }

std::optional<Rect> MaskClip(const GameObject& object) {
  std::optional<Rect> clip;
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (!IsClipping(*c)) continue;
      const Rect r = o->rect().worldRect();
      clip = clip ? Intersect(*clip, r) : r;
      // One clip per object is enough, as a second would add the same rectangle.
      break;
    }
  }
  return clip;
}

}  // namespace engine
