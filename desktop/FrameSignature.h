// A fingerprint of what a frame would show: the rectangles of the shown objects and every field of
// their enabled drawn components (images, raw images, text displays, masks, button tints,
// cameras), texture pixel versions included. The windowed front end draws only when it changes.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace desktop {

class FrameSignature {
 public:
  std::uint64_t Of(const engine::World& world);

 private:
  void Visit(const engine::GameObject& object, std::uint64_t& h);
  bool Drawn(const engine::Component& c);

  std::unordered_map<const std::type_info*, bool> drawn_;  // per component type
};

}  // namespace desktop
