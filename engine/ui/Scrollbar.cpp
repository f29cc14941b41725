// Scrollbar: value and size clamping, handle anchors, change notification.
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Keeps a scrollbar's value and size in range and turns them into anchors for its handle. The
// shown copies record what was last applied, so Update can spot direct writes to the public fields
// and pass them through the setters. Only SetValue raises the change event.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

float Scrollbar::Snapped(float v) const {
  v = Clamp01(v);
  if (numberOfSteps > 1) {
    // Five steps leave four intervals: 0.3 * 4 = 1.2 rounds to 1, giving 0.25.
    const float steps = static_cast<float>(numberOfSteps - 1);
    v = std::round(v * steps) / steps;
  }
  return v;
}

void Scrollbar::SetValue(float v) {
  const float next = Snapped(v);
  const bool changed = next != shownValue_;
  value = next;
  // Stored before the event, so a listener that sets the same value again does not raise it once
  // more.
  shownValue_ = next;
  UpdateVisuals();
  if (changed) onValueChanged.Invoke();
}

void Scrollbar::SetSize(float s) {
  size = Clamp01(s);
  shownSize_ = size;
  UpdateVisuals();
}

// Adopts the initial values without raising onValueChanged.
void Scrollbar::Awake() {
  value = Snapped(value);
  size = Clamp01(size);
  shownValue_ = value;
  shownSize_ = size;
  UpdateVisuals();
}

void Scrollbar::Update() {
  if (size != shownSize_) SetSize(size);
  if (value != shownValue_) SetValue(value);
}

void Scrollbar::UpdateVisuals() {
  GameObject* handle = handleRect.get();
  if (!handle) return;
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  // The handle travels only the track it does not cover. Value 0.25 and size 0.2 give 0.2..0.4, or
  // 0.6..0.8 when reversed.
  const float start = Clamp01(value) * (1 - size);
  float lo = reverse ? 1 - start - size : start;
  float hi = lo + size;
  RectTransform& r = handle->rect();
  Vector2 mn = r.anchorMin();
  Vector2 mx = r.anchorMax();
  (vertical ? mn.y : mn.x) = lo;
  (vertical ? mx.y : mx.x) = hi;
  r.SetAnchorMin(mn);
  r.SetAnchorMax(mx);
}

void Scrollbar::Describe(TypeInfo<Scrollbar>& t) {
  t.field("interactable", &Scrollbar::interactable)
      .field("handleRect", &Scrollbar::handleRect)
      .field("direction", &Scrollbar::direction)
      .field("value", &Scrollbar::value)
      .field("size", &Scrollbar::size)
      .field("numberOfSteps", &Scrollbar::numberOfSteps)
      .field("onValueChanged", &Scrollbar::onValueChanged);
}

}  // namespace engine
