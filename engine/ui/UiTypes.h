// Small value types shared by the UI components: the nine-point anchor and the padding record.
#pragma once

#include "engine/Reflection.h"

namespace engine {

// Where content sits in a rectangle, in reading order (also a layout group's child alignment).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
void DescribeEnum(EnumInfo<TextAnchor>& e);

// Horizontal share of the free space an anchor leaves on the left (0, 0.5 or 1).
inline float AnchorX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// Vertical share of the free space an anchor leaves above (0 for the upper row, 1 for the lower).
inline float AnchorFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

// Inner margins of a layout group, in reference units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;

  static void Describe(RecordInfo<RectOffset>& r) {
    r.name("RectOffset")
        .field("left", &RectOffset::left)
        .field("right", &RectOffset::right)
        .field("top", &RectOffset::top)
        .field("bottom", &RectOffset::bottom);
  }
};

}  // namespace engine
