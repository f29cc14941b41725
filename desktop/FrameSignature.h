// A fingerprint of what a frame would show: the rectangles of the shown objects and every field of
// their enabled drawn components (images, raw images, text displays, masks, button tints,
// cameras), texture pixel versions included. The windowed front end draws only when it changes.
// As in drawing, what a mask clips away entirely is left out, so a long list costs what shows.
// The shown objects and their drawn components are found by a walk of the tree only when what is
// shown changed (the tree, an active or enabled state); after a layout move (a scroll) a pass over
// that flat list finds again what the masks clip away, and otherwise only what shows is hashed again.
#pragma once

#include <cstdint>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Button;
class Camera;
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
  // An object active in the hierarchy, in drawing order, with its enabled drawn components.
  struct Node {
    const engine::GameObject* object = nullptr;
    int parent = -1;
    int end = 0;  // the node after its subtree
    bool mask = false;
    int drawnBegin = 0, drawnEnd = 0;  // its components in drawn_
  };
  void Walk(const engine::GameObject& object, int parent);
  void Cull();
  Role RoleOf(const engine::Component& c);
  // True when every shown object under node `i` lies inside its rectangle, so that an object wholly
  // outside a mask hides its whole subtree. Kept for one pass of Cull.
  bool Contains(int i);

  std::unordered_map<const std::type_info*, Role> roles_;  // per component type
  bool cull_ = true;  // no camera draws into a texture, where other parts of the scene show
  // The shown tree, walked when the world and its shownStamp() were these.
  std::vector<Node> nodes_;
  std::vector<Shown> drawn_;
  std::vector<const engine::Camera*> cameras_;  // the enabled ones
  const engine::World* walkedWorld_ = nullptr;
  unsigned long long walkedStamp_ = 0;
  // Per node of one Cull: -1 not known yet, else Contains; and the clip its children get.
  std::vector<signed char> contains_;
  std::vector<std::optional<engine::Rect>> childClip_;
  // What shows, found when the world, its change count and culling were these.
  std::vector<Shown> shown_;
  const engine::World* shownWorld_ = nullptr;
  unsigned long long shownStamp_ = 0;
  bool shownCull_ = true;
};

}  // namespace desktop
