// An object's placement in the other orientation: the rect values and the placement fields of its
// components (layout groups' cells and spacing, text sizes) that differ between the portrait and the
// landscape layout. The world swaps them in when the screen's orientation flips; nothing else changes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Reflection.h"

namespace engine {

class GameObject;

// One value of a placement field: a flag, a whole number, an enum's number, a float or a pair.
struct PlacementValue {
  Kind kind = Kind::Float;
  int i = 0;  // bool, int and enum
  float f = 0;
  Vector2 v{};
  friend bool operator==(const PlacementValue&, const PlacementValue&) = default;
};

// The kinds a field marked `placement()` may have.
bool IsPlacementKind(Kind kind);
PlacementValue ReadPlacementValue(const FieldDesc& field, void* owner);
void WritePlacementValue(const FieldDesc& field, void* owner, const PlacementValue& value);

struct Placement {
  enum RectKey { kAnchorMin, kAnchorMax, kAnchoredPosition, kSizeDelta, kPivot, kRectKeys };
  struct Field {
    const TypeDesc* type;  // the object's first component of this type carries the field
    const FieldDesc* field;
    PlacementValue other;
  };
  // The values of the orientation not shown now; absent keys are the same in both.
  std::array<std::optional<Vector2>, kRectKeys> rect;
  std::vector<Field> fields;
};

// Puts the stored values on the object and stores the ones it had, so a second call restores them.
void SwapPlacement(GameObject& object, Placement& placement);

}  // namespace engine
