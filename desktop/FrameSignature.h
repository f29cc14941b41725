// A fingerprint of what a frame would show: the rectangles of the shown objects and every field of
// their enabled drawn components (images, raw images, text displays, masks, button tints,
// cameras), texture pixel versions included. The windowed front end draws only when it changes.
// As in drawing, what a mask clips away entirely is left out, so a long list costs what shows.
// The shown objects and their drawn components are found by a walk of the tree only when the world's
// change count moved (the tree, an active or enabled state, the layout); otherwise only what shows
// is hashed again, so a check costs what is on screen.
#pragma once

#include <cstdint>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Button;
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
  // A shown object (no component) or one of its enabled drawn components, in drawing order.
  struct Shown {
    const engine::GameObject* object = nullptr;
    const engine::Component* component = nullptr;
    const engine::Button* button = nullptr;  // the component when it is a button, for its tint
  };
  // `clip`: the intersection of the masks above, none outside every mask.
  void Visit(const engine::GameObject& object, std::optional<engine::Rect> clip);
  Role RoleOf(const engine::Component& c);
  // True when every shown object under `object` lies inside its rectangle, so that an object wholly
  // outside a mask hides its whole subtree. Kept until the world's change count moves.
  bool Contains(const engine::GameObject& object);

  std::unordered_map<const std::type_info*, Role> roles_;  // per component type
  bool cull_ = true;  // no camera draws into a texture, where other parts of the scene show
  std::unordered_map<const engine::GameObject*, bool> contains_;
  // What shows, found when the world, its change count and culling were these.
  std::vector<Shown> shown_;
  const engine::World* shownWorld_ = nullptr;
  unsigned long long shownStamp_ = 0;
  bool shownCull_ = true;
};

}  // namespace desktop
