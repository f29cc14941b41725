// Swapping an object's portrait and landscape placement.
#include "engine/Placement.h"

#include "engine/GameObject.h"
#include "engine/LayoutGroup.h"
#include "engine/World.h"

namespace engine {

// Exchanges an object's live layout values with the ones stored in its Placement. Rect values go
// through the RectTransform setters, while component fields are read and written in place through
// their FieldDesc, with PlacementValue carrying one value of a supported kind. The kinds accepted
// here match the cases in the read and write switches, so a new kind has to be added to all three.
bool IsPlacementKind(Kind kind) {
  return kind == Kind::Bool || kind == Kind::Int || kind == Kind::Float || kind == Kind::Enum ||
         kind == Kind::Vector2;
}

PlacementValue ReadPlacementValue(const FieldDesc& field, void* owner) {
  void* at = field.access(owner);
  PlacementValue v;
  v.kind = field.type.kind;
  switch (field.type.kind) {
    case Kind::Bool:
      v.i = *static_cast<bool*>(at) ? 1 : 0;
      break;
    case Kind::Int:
      v.i = *static_cast<int*>(at);
      break;
    case Kind::Enum:
      v.i = field.type.enumDesc->get(at);
      break;
    case Kind::Float:
      v.f = *static_cast<float*>(at);
      break;
    case Kind::Vector2:
      v.v = *static_cast<Vector2*>(at);
      break;
    default:
      break;
  }
  return v;
}

// The field's kind, not value.kind, picks the member used, so the value must have been read from a
// field of the same kind.
void WritePlacementValue(const FieldDesc& field, void* owner, const PlacementValue& value) {
  void* at = field.access(owner);
  switch (field.type.kind) {
    case Kind::Bool:
      *static_cast<bool*>(at) = value.i != 0;
      break;
    case Kind::Int:
      *static_cast<int*>(at) = value.i;
      break;
    case Kind::Enum:
      field.type.enumDesc->set(at, value.i);
      break;
    case Kind::Float:
      *static_cast<float*>(at) = value.f;
      break;
    case Kind::Vector2:
      *static_cast<Vector2*>(at) = value.v;
      break;
    default:
      break;
  }
}

void SwapPlacement(GameObject& object, Placement& placement) {
  RectTransform& t = object.rect();
  using Get = Vector2 (RectTransform::*)() const;
  using Set = void (RectTransform::*)(Vector2);
  // Entries follow the order of RectKey, because k indexes both this table and placement.rect.
  static constexpr std::array<std::pair<Get, Set>, Placement::kRectKeys> kKeys{{
      {&RectTransform::anchorMin, &RectTransform::SetAnchorMin},
      {&RectTransform::anchorMax, &RectTransform::SetAnchorMax},
      {&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition},
      {&RectTransform::sizeDelta, &RectTransform::SetSizeDelta},
      {&RectTransform::pivot, &RectTransform::SetPivot},
  }};
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    std::optional<Vector2>& other = placement.rect[k];
    if (!other) continue;
    // With sizeDelta {100, 100} live and {300, 80} stored, the setter applies {300, 80} and {100,
    // 100} becomes the stored value.
    const Vector2 now = (t.*kKeys[k].first)();
    (t.*kKeys[k].second)(*other);
    other = now;
  }
  bool arrange = false;
  for (Placement::Field& f : placement.fields) {
    // Found by type, not by index: a component removed since the load moves the others.
    Component* found = object.GetComponent(*f.type);
    // With the component gone, the stored value stays as it is.
    if (!found) continue;
    Component& c = *found;
    void* owner = static_cast<void*>(&c);
    const PlacementValue now = ReadPlacementValue(*f.field, owner);
    WritePlacementValue(*f.field, owner, f.other);
    f.other = now;
    arrange = arrange || c.asLayoutGroup() != nullptr;
  }
  // Field writes bypass any setter, so a layout group's object is marked here, once for all its
  // fields; the rect setters above mark their own changes.
  if (arrange) object.world().MarkArrangeDirty(object);
}

}  // namespace engine
