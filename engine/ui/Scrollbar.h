// A UI scrollbar: a handle whose size and place along the track show a scroll position.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

class Scrollbar : public Component {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  bool interactable = true;
  Ref<GameObject> handleRect;
  Direction direction = Direction::LeftToRight;
  float value = 0;        // 0..1, the handle's place
  float size = 0.2f;      // 0..1, the handle's share of the track
  int numberOfSteps = 0;  // 0: continuous
  Event onValueChanged;

  // Clamps (and snaps to the steps), places the handle and runs onValueChanged when it changed.
  void SetValue(float v);
  void SetSize(float s);

  void Awake() override;
  // Picks up values written straight into the fields.
  void Update() override;

  static void Describe(TypeInfo<Scrollbar>& t);

 private:
  float Snapped(float v) const;
  void UpdateVisuals();

  float shownValue_ = 0;
  float shownSize_ = 0.2f;
};
void DescribeEnum(EnumInfo<Scrollbar::Direction>& e);

}  // namespace engine
