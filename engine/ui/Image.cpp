// Image: fill clamping and the field table.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Keeps the filled share within 0..1 when code sets it, when the component awakes and when it is
// read. NaN becomes 0, because std::clamp alone would pass it through.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Image::SetFillAmount(float amount) { fillAmount = Clamp01(amount); }

// Clamps on reading too, since the public field can be written directly after Awake.
float Image::clampedFillAmount() const { return Clamp01(fillAmount); }

void Image::Awake() { fillAmount = Clamp01(fillAmount); }

void Image::Describe(TypeInfo<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("raycastTarget", &Image::raycastTarget)
      .field("type", &Image::type)
      .field("preserveAspect", &Image::preserveAspect)
      .field("fillCenter", &Image::fillCenter)
      .field("fillMethod", &Image::fillMethod)
      .field("fillAmount", &Image::fillAmount)
      .field("fillClockwise", &Image::fillClockwise)
      .field("fillOrigin", &Image::fillOrigin);
}

}  // namespace engine
