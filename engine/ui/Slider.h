// A UI slider: a value between a minimum and a maximum shown by a fill rectangle and a handle.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

class Slider : public Component {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  bool interactable = true;
  Ref<GameObject> fillRect;    // its anchors stretch from the start to the value
  Ref<GameObject> handleRect;  // its anchors sit at the value
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;  // kept within minValue..maxValue
  Event onValueChanged;

  // Clamps (and rounds with wholeNumbers), updates the fill and handle, and runs onValueChanged
  // when the value changed.
  void SetValue(float v);
  // The value as a share of the range, 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float share);

  void Awake() override;
  // Picks up a value written straight into the field.
  void Update() override;

  static void Describe(TypeInfo<Slider>& t);

 private:
  float Clamped(float v) const;
  void UpdateVisuals();

  float shown_ = 0;  // the value the visuals were last set for
};
void DescribeEnum(EnumInfo<Slider::Direction>& e);

}  // namespace engine
