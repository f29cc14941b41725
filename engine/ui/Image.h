// A UI image: a sprite tinted by a colour, drawn whole, nine-sliced or partly filled.
#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {

class Image : public Component {
 public:
  UiRole uiRole() const override { return UiRole::Image; }
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::shared_ptr<Sprite> sprite;
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;  // takes pointer presses (and blocks them for what lies below)
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;  // Sliced: draw the middle part
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;  // 0..1
  bool fillClockwise = true;
  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;

  // Sets the filled share, clamped to 0..1.
  void SetFillAmount(float amount);
  // The filled share as drawn (a value the scene wrote out of range reads clamped).
  float clampedFillAmount() const;

  void Awake() override;
  static void Describe(TypeInfo<Image>& t);
};
void DescribeEnum(EnumInfo<Image::Type>& e);
void DescribeEnum(EnumInfo<Image::FillMethod>& e);

}  // namespace engine
