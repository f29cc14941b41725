// FrameSignature: one walk over the shown objects, hashing drawn components through the
// reflection table, so a field set directly (a colour, a texture, a text) counts as a change.
#include "desktop/FrameSignature.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/TextDisplay.h"

namespace desktop {
namespace {

// Folds v into h so that order counts: mixing 1 then 2 gives another result than 2 then 1. A zero
// still changes h, so a null pointer or an empty list leaves a trace.
void Mix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }

// Compares by bits, so 0.0 and -0.0 count as different. The zeroed v keeps stray bytes out of the
// hash for types under 8 bytes; of a larger type only the first 8 bytes would count.
template <class T>
void MixBytes(std::uint64_t& h, const void* value) {
  std::uint64_t v = 0;
  std::memcpy(&v, value, sizeof(T) < sizeof(v) ? sizeof(T) : sizeof(v));
  Mix(h, v);
}

// Reads n floats in a row from f, so callers that pass the address of a first member rely on the
// others following it directly.
void MixFloats(std::uint64_t& h, const float* f, int n) {
  for (int i = 0; i < n; ++i) MixBytes<float>(h, &f[i]);
}

// The address tells a swapped texture, the version tells new pixels in the same one.
void MixTexture(std::uint64_t& h, const engine::Texture2D* t) {
  Mix(h, reinterpret_cast<std::uintptr_t>(t));
  if (t) Mix(h, t->version());
}

// Hashes by the reflected kind; lists and records recurse down to plain values. A kind without a
// case here would change without the signature noticing.
void MixValue(std::uint64_t& h, const engine::TypeRef& type, const void* value) {
  using engine::Kind;
  switch (type.kind) {
    case Kind::Bool:
      MixBytes<bool>(h, value);
      break;
    case Kind::Int:
      MixBytes<int>(h, value);
      break;
    case Kind::Float:
      MixBytes<float>(h, value);
      break;
    case Kind::Enum:
      Mix(h, static_cast<std::uint64_t>(type.enumDesc->get(value)));
      break;
    case Kind::String:
      Mix(h, std::hash<std::string>{}(*static_cast<const std::string*>(value)));
      break;
    case Kind::TextSlice:
      Mix(h, std::hash<std::string_view>{}(static_cast<const engine::TextSlice*>(value)->view()));
      break;
    // An absent string mixes a fixed marker, so the step is never left out.
    case Kind::OptString: {
      const auto& s = *static_cast<const std::optional<std::string>*>(value);
      Mix(h, s ? std::hash<std::string>{}(*s) : 0x51ull);
      break;
    }
    case Kind::Vector2:
      MixFloats(h, &static_cast<const engine::Vector2*>(value)->x, 2);
      break;
    case Kind::Vector3:
      MixFloats(h, &static_cast<const engine::Vector3*>(value)->x, 3);
      break;
    case Kind::Color:
      MixFloats(h, &static_cast<const engine::Color*>(value)->r, 4);
      break;
    case Kind::ObjectRef:
    case Kind::ComponentRef:
      Mix(h, reinterpret_cast<std::uintptr_t>(static_cast<const engine::RefBase*>(value)->object()));
      break;
    case Kind::Sprite: {
      const auto& s = *static_cast<const std::shared_ptr<engine::Sprite>*>(value);
      Mix(h, reinterpret_cast<std::uintptr_t>(s.get()));
      if (s) MixTexture(h, s->texture.get());
      break;
    }
    case Kind::Texture:
      MixTexture(h, static_cast<const std::shared_ptr<engine::Texture2D>*>(value)->get());
      break;
    // Only the identity counts here. While a camera has a target texture, Of turns culling off, so
    // the objects of the scene are hashed even where a mask hides them.
    case Kind::RenderTexture:
      Mix(h, reinterpret_cast<std::uintptr_t>(
                 static_cast<const std::shared_ptr<engine::RenderTexture>*>(value)->get()));
      break;
    case Kind::List: {
      const std::size_t n = type.list->size(value);
      // The count goes first, so that a list growing or shrinking shows even beside a neighbouring
      // field with like values.
      Mix(h, n);
      for (std::size_t i = 0; i < n; ++i)
        MixValue(h, type.list->element, type.list->at(const_cast<void*>(value), i));
      break;
    }
    case Kind::Record:
      for (const engine::FieldDesc& f : type.record->fields)
        MixValue(h, f.type, f.access(const_cast<void*>(value)));
      break;
    case Kind::AudioClip:
    case Kind::Event:
      break;  // not drawn
  }
}

}  // namespace

FrameSignature::Role FrameSignature::RoleOf(const engine::Component& c) {
  // typeid gives the dynamic type, so the casts below run once per concrete type and later
  // components of it cost one lookup.
  auto [it, added] = roles_.try_emplace(&typeid(c), Role::Other);
  if (added) {
    if (dynamic_cast<const engine::Mask*>(&c) || dynamic_cast<const engine::RectMask2D*>(&c))
      it->second = Role::Mask;
    else if (dynamic_cast<const engine::Camera*>(&c))
      it->second = Role::TargetCamera;
    else if (dynamic_cast<const engine::Image*>(&c) || dynamic_cast<const engine::RawImage*>(&c) ||
             dynamic_cast<const engine::TextDisplay*>(&c) || dynamic_cast<const engine::Button*>(&c))
      it->second = Role::Drawn;
  }
  return it->second;
}

void FrameSignature::Walk(const engine::GameObject& object, int parent) {
  if (!object.activeInHierarchy()) return;
  // Kept as an index because the recursion below grows nodes_ and may move it, which would leave n
  // dangling.
  const int at = static_cast<int>(nodes_.size());
  nodes_.push_back({&object, parent});
  Node& n = nodes_.back();
  n.drawnBegin = static_cast<int>(drawn_.size());
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    const Role role = RoleOf(*c);
    if (role == Role::Mask) n.mask = true;
    if (role == Role::Other) continue;
    if (role == Role::TargetCamera) cameras_.push_back(static_cast<const engine::Camera*>(c.get()));
    const engine::Button* button =
        c->uiRole() == engine::UiRole::Button ? static_cast<const engine::Button*>(c.get()) : nullptr;
    drawn_.push_back({&object, c.get(), button});
  }
  // Closed before the children are walked, so an object's own components stay one unbroken range
  // in drawn_.
  n.drawnEnd = static_cast<int>(drawn_.size());
  for (const engine::GameObject* child : object.children()) Walk(*child, at);
  // Nodes lie parent first, so a subtree is the range from at to end. For A with children B and D,
  // and C under B, the order is A0 B1 C2 D3 and the ends are 4, 3, 3, 4.
  nodes_[static_cast<std::size_t>(at)].end = static_cast<int>(nodes_.size());
}

// Asks each direct child to lie inside its parent and to contain its own subtree in turn, which
// puts all descendants inside. A false answer may be overcautious, as for a grandchild that leaves
// its parent but not this object; that only costs Cull a shortcut.
bool FrameSignature::Contains(int i) {
  signed char& known = contains_[static_cast<std::size_t>(i)];
  if (known >= 0) return known != 0;
  const Node& n = nodes_[static_cast<std::size_t>(i)];
  const engine::Rect outer = n.object->rect().computed();
  bool inside = true;
  // Jumping to end steps from sibling to sibling; a leaf has end i + 1, so the loop is skipped and
  // it contains trivially.
  for (int c = i + 1; c < n.end; c = nodes_[static_cast<std::size_t>(c)].end) {
    const engine::Rect r = nodes_[static_cast<std::size_t>(c)].object->rect().computed();
    if (r.x < outer.x || r.y < outer.y || r.xMax() > outer.xMax() || r.yMax() > outer.yMax() || !Contains(c))
      inside = false;
  }
  contains_[static_cast<std::size_t>(i)] = inside ? 1 : 0;
  return inside;
}

// One forward pass is enough: a parent comes before its children, so its childClip_ is set when
// they read it. An empty optional means no mask above.
void FrameSignature::Cull() {
  shown_.clear();
  contains_.assign(nodes_.size(), -1);
  childClip_.assign(nodes_.size(), std::nullopt);
  for (int i = 0; i < static_cast<int>(nodes_.size());) {
    const Node& n = nodes_[static_cast<std::size_t>(i)];
    std::optional<engine::Rect> clip =
        n.parent >= 0 ? childClip_[static_cast<std::size_t>(n.parent)] : std::optional<engine::Rect>();
    const engine::Rect r = n.object->rect().computed();
    // Inside a mask, an object wholly outside it shows nothing of its own; its children may still.
    const engine::Rect seen = clip ? engine::Intersect(*clip, r) : r;
    const bool clippedAway = cull_ && clip && (seen.width <= 0 || seen.height <= 0);
    // With a clip from y 0 to 100, a row from 150 to 190 is dropped with its subtree if it
    // contains it. Otherwise only the row itself is left out and its children are tested one by
    // one.
    if (clippedAway && Contains(i)) {
      i = n.end;
      continue;
    }
    // Comes after the test above, since a mask clips its children while its own object is clipped
    // by the masks above it. Nested masks narrow to their overlap.
    if (n.mask) clip = clip ? engine::Intersect(*clip, r) : r;
    if (cull_ && clip && (clip->width <= 0 || clip->height <= 0)) {  // nothing below can show
      i = n.end;
      continue;
    }
    childClip_[static_cast<std::size_t>(i)] = clip;
    if (!clippedAway) {
      shown_.push_back({n.object});
      shown_.insert(shown_.end(), drawn_.begin() + n.drawnBegin, drawn_.begin() + n.drawnEnd);
    }
    ++i;
  }
}

std::uint64_t FrameSignature::Of(engine::World& world) {
  std::uint64_t h = 0x8a5cd789635d2dffull;
  // Width fills the upper 32 bits and height the lower; the unsigned cast keeps a negative height
  // from spreading its sign over the width.
  Mix(h, static_cast<std::uint64_t>(world.screenWidth()) << 32 |
             static_cast<std::uint32_t>(world.screenHeight()));
  // The lists hold raw pointers into the world, so their reuse relies on shownStamp() changing
  // whenever a listed object or component goes away.
  if (walkedWorld_ != &world || walkedStamp_ != world.shownStamp()) {
    nodes_.clear();
    drawn_.clear();
    cameras_.clear();
    for (const engine::GameObject* root : world.roots()) Walk(*root, -1);
    walkedWorld_ = &world;
    walkedStamp_ = world.shownStamp();
  }
  // Found anew on each call, so a camera given a target without a new walk still counts.
  cull_ = true;
  for (const engine::Camera* camera : cameras_)
    if (camera->targetTexture) cull_ = false;
  // Rectangles are current only after a layout pass; a walk before one is not kept.
  if (shownWorld_ != &world || shownStamp_ != world.changeStamp() || shownCull_ != cull_) {
    Cull();
    // A null world matches no later call, so the next one culls again.
    shownWorld_ = world.layoutDirty() ? nullptr : &world;
    shownStamp_ = world.changeStamp();
    shownCull_ = cull_;
  }
  // Runs on every call, even when both lists were reused; this is what catches a field written
  // directly. Addresses are part of the hash, so signatures compare only within one run of the
  // program.
  for (const Shown& s : shown_) {
    if (!s.component) {
      const engine::Rect r = s.object->rect().computed();
      Mix(h, reinterpret_cast<std::uintptr_t>(s.object));
      MixFloats(h, &r.x, 4);
      continue;
    }
    Mix(h, reinterpret_cast<std::uintptr_t>(s.component));
    for (const engine::FieldDesc& f : s.component->type().fields)
      MixValue(h, f.type, f.access(const_cast<engine::Component*>(s.component)));
    // The tint is the result of a call on the button, so it is mixed in besides the reflected
    // fields.
    if (s.button) {
      const engine::Color tint = s.button->stateColor();
      MixFloats(h, &tint.r, 4);
    }
  }
  return h;
}

}  // namespace desktop
