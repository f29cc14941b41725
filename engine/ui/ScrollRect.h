// A scroll view: moves its content rectangle inside a viewport by drags, wheel steps and code,
// keeps it in bounds (at once or springing back) and lets it glide on after a drag.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

class ScrollRect : public Component {
 public:
  UiRole uiRole() const override { return UiRole::ScrollView; }
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<GameObject> content;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the spring takes to bring the content back (roughly)
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed kept after one second
  float scrollSensitivity = 1;      // pixels per wheel step
  Ref<GameObject> viewport;         // absent: this object's own rectangle
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  Event onValueChanged;
  // Kept current by the component (0 = left / bottom, 1 = right / top); move with the operations.
  Vector2 normalizedPosition{0, 1};
  float verticalNormalizedPosition = 1;
  Vector2 velocity{};  // pixels per second

  // Moves the content by `pixels` along the enabled axes (positive y moves it up, showing what
  // lies below); with Clamped movement it stops at the bounds.
  void ScrollBy(Vector2 pixels);
  // A wheel or trackpad step: ScrollBy(delta × scrollSensitivity).
  void ScrollWheel(Vector2 delta);
  void SetNormalizedPosition(Vector2 position);
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);
  void StopMovement() { velocity = {}; }

  // Pointer drags from the front end, in screen pixels.
  void BeginDrag();
  void Drag(Vector2 pixels);
  void EndDrag();
  bool dragging() const { return dragging_; }

  // The viewport's rectangle in screen pixels.
  Rect viewRect() const;

  void Start() override;
  // One step of spring-back and glide with Time::deltaTime; picks up scrollbar moves.
  void Update() override;

  static void Describe(TypeInfo<ScrollRect>& t);

 private:
  // The content's rectangle, kept through the component's own moves until anything else in the
  // world changes, so that a move does not lay out (and measure) the content again.
  Rect ContentRect() const;
  Rect ContentBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  Vector2 ContentPixels() const;
  void Move(Vector2 pixels);
  void SetNormalized(float value, int axis);
  float Normalized(int axis) const;
  void Refresh();

  bool dragging_ = false;
  Vector2 dragStart_{};
  Vector2 dragTotal_{};
  Vector2 previous_{};
  float barH_ = -1;  // scrollbar values last written, to notice when the user moved a bar
  float barV_ = -1;
  mutable unsigned long long contentStamp_ = 0;  // the world's change count at which contentRect_ held
  mutable Rect contentRect_{};
  mutable const GameObject* contentOf_ = nullptr;
};
void DescribeEnum(EnumInfo<ScrollRect::MovementType>& e);

}  // namespace engine
