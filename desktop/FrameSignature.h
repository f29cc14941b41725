// A fingerprint of what a frame would show: the rectangles of the shown objects and every field of
// their enabled drawn components (images, raw images, text displays, masks, button tints,
// cameras), texture pixel versions included. The windowed front end draws only when it changes.
// As in drawing, what a mask clips away entirely is left out, so a long list costs what shows.
#pragma once

#include <cstdint>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "engine/Math.h"

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace desktop {

class FrameSignature {
 public:
  std::uint64_t Of(engine::World& world);

 private:
  enum class Role { Other, Drawn, Mask, TargetCamera };
  // `clip`: the intersection of the masks above, none outside every mask.
  void Visit(const engine::GameObject& object, std::optional<engine::Rect> clip, std::uint64_t& h);
  Role RoleOf(const engine::Component& c);
  // True when every shown object under `object` lies inside its rectangle, so that an object wholly
  // outside a mask hides its whole subtree. Kept until the world's change count moves.
  bool Contains(const engine::GameObject& object);

  std::unordered_map<const std::type_info*, Role> roles_;  // per component type
  bool cull_ = true;  // no camera draws into a texture, where other parts of the scene show
  std::unordered_map<const engine::GameObject*, bool> contains_;
  unsigned long long containsStamp_ = 0;
};

}  // namespace desktop
