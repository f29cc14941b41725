// A layout group that places its shown children in a grid of equal cells.
#pragma once

#include "engine/LayoutGroup.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  // Sizes in reference units; the layout multiplies them by the canvas scale.
  RectOffset padding;
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void Arrange(GameObject& self, Rect selfRect, float scale) override;
  // Asks for a new arrangement now (settings written from code are also picked up each frame).
  void SetDirty();
  void Update() override;

  static void Describe(TypeInfo<GridLayoutGroup>& t);

 private:
  struct Settings {
    RectOffset padding;
    Vector2 cellSize, spacing;
    Corner startCorner;
    Axis startAxis;
    TextAnchor childAlignment;
    Constraint constraint;
    int constraintCount;
    friend bool operator==(const Settings&, const Settings&) = default;
  };
  Settings Current() const;

  Settings arranged_{};  // the settings of the last arrangement
};
void DescribeEnum(EnumInfo<GridLayoutGroup::Corner>& e);
void DescribeEnum(EnumInfo<GridLayoutGroup::Axis>& e);
void DescribeEnum(EnumInfo<GridLayoutGroup::Constraint>& e);

}  // namespace engine
