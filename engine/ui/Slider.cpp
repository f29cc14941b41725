// Slider: value clamping, fill and handle anchors, change notification.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Limits a slider's value to its range and shows it through the anchors of an optional fill and
// handle. SetValue applies a value and raises the event on a change, while Update sends direct
// writes to the field through it. The anchors follow the normalized share, not the raw value.
float Slider::Clamped(float v) const {
  // The limits may be given in reverse order, but std::clamp requires lo <= hi.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue == minValue) return 0;
  // Reversed limits still work, as both signs flip: from 10 to 0, a value of 7.5 gives -2.5 / -10
  // = 0.25.
  return std::clamp((Clamped(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float share) { SetValue(minValue + (maxValue - minValue) * share); }

void Slider::SetValue(float v) {
  const float next = Clamped(v);
  const bool changed = next != shown_;
  value = next;
  // Recorded before the event, so a listener that repeats the same value does not trigger it
  // again.
  shown_ = next;
  UpdateVisuals();
  if (changed) onValueChanged.Invoke();
}

// Sets the starting state silently, with no change event.
void Slider::Awake() {
  value = Clamped(value);
  shown_ = value;
  UpdateVisuals();
}

void Slider::Update() {
  if (value != shown_) SetValue(value);
}

void Slider::UpdateVisuals() {
  const float share = normalizedValue();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  auto set = [&](Vector2 v, int axis, float x) {
    (axis == 0 ? v.x : v.y) = x;
    return v;
  };
  const int axis = vertical ? 1 : 0;
  if (GameObject* fill = fillRect.get()) {
    RectTransform& r = fill->rect();
    // The fill grows from the starting end: a share of 0.3 spans 0..0.3, or 0.7..1 when reversed.
    r.SetAnchorMin(set(r.anchorMin(), axis, reverse ? 1 - share : 0));
    r.SetAnchorMax(set(r.anchorMax(), axis, reverse ? 1 : share));
  }
  if (GameObject* handle = handleRect.get()) {
    RectTransform& r = handle->rect();
    const float at = reverse ? 1 - share : share;
    // Equal anchors pin the handle to one point on this axis; the other axis keeps its anchors.
    r.SetAnchorMin(set(r.anchorMin(), axis, at));
    r.SetAnchorMax(set(r.anchorMax(), axis, at));
  }
}

void Slider::Describe(TypeInfo<Slider>& t) {
  t.field("interactable", &Slider::interactable)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("direction", &Slider::direction)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value)
      .field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace engine
