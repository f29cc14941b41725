// Pointer hit tests over the world's index of shown targets, with the clip of the masks above.
#include "engine/ui/Pointer.h"

#include <optional>

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// The component that gives the object its input rectangle: the first enabled button, scroll view, or
// image or raw image marked as a raycast target.
const Component* InputComponent(const GameObject& o) {
  // The first match in component order wins. The choice matters for a scroll view, whose input
  // rectangle is its view rather than the object's own.
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    switch (c->uiRole()) {
      case UiRole::Button:
      case UiRole::ScrollView:
        return c.get();
      case UiRole::Image:
        // Read at each use and not while the index is built, so switching raycastTarget works
        // without a new shownStamp_.
        if (static_cast<const Image*>(c.get())->raycastTarget) return c.get();
        break;
      case UiRole::RawImage:
        if (static_cast<const RawImage*>(c.get())->raycastTarget) return c.get();
        break;
      default:
        break;
    }
  }
  return nullptr;
}

// Adds an object before its children, so a target's clip index is smaller than its own index.
// TargetClips and HitAt rely on this to finish in one forward pass.
void Collect(GameObject& o, int clip, std::vector<PointerTarget>& out) {
  if (!o.activeInHierarchy() || o.isMarkedForDestroy()) return;
  PointerTarget t;
  t.object = &o;
  t.clip = clip;
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    const UiRole role = c->uiRole();
    if (role == UiRole::Clip) t.clips = true;
    if (role == UiRole::Button && !t.button) t.button = static_cast<Button*>(c.get());
    if (role == UiRole::Button || role == UiRole::ScrollView || role == UiRole::Image ||
        role == UiRole::RawImage)
      t.mayTakeInput = true;
  }
  int below = clip;
  if (t.clips || t.mayTakeInput) {
    // This is the index the target is about to take. Its children receive it, while t.clip keeps
    // the mask above, so an object's own mask is not counted as one above it.
    if (t.clips) below = static_cast<int>(out.size());
    out.push_back(t);
  }
  for (GameObject* child : o.children()) Collect(*child, below, out);
}

// The search begins at the given object itself, and a null start gives null, so a miss in HitAt
// can be passed straight in.
template <class T>
T* NearestEnabled(GameObject* from, UiRole role) {
  for (GameObject* o = from; o; o = o->parent())
    for (const auto& c : o->components())
      if (c->uiRole() == role && c->enabled()) return static_cast<T*>(c.get());
  return nullptr;
}

}  // namespace

// The list is rebuilt in place once the stamp has moved, so a reference held across such a change
// sees its targets replaced by the next call.
const PointerIndex& World::pointerIndex() {
  if (!pointerIndex_) pointerIndex_ = std::make_shared<PointerIndex>();
  PointerIndex& index = *pointerIndex_;
  if (index.stamp != shownStamp_) {
    index.stamp = shownStamp_;
    index.targets.clear();
    for (GameObject* root : roots()) Collect(*root, -1, index.targets);
  }
  return index;
}

std::vector<std::optional<Rect>> TargetClips(const std::vector<PointerTarget>& targets) {
  std::vector<std::optional<Rect>> clips(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const PointerTarget& t = targets[i];
    // The entry it copies was finished earlier in this loop and already combines the masks further
    // up, so one lookup replaces a walk up the tree.
    if (t.clip >= 0) clips[i] = clips[static_cast<std::size_t>(t.clip)];
    if (!t.clips) continue;
    const Rect own = t.object->rect().worldRect();
    clips[i] = clips[i] ? Intersect(*clips[i], own) : own;
  }
  return clips;
}

std::optional<Rect> InputRectOf(const PointerTarget& t) {
  const Component* input = t.mayTakeInput ? InputComponent(*t.object) : nullptr;
  if (!input) return std::nullopt;
  if (input->uiRole() == UiRole::ScrollView) return static_cast<const ScrollRect*>(input)->viewRect();
  return t.object->rect().worldRect();
}

GameObject* HitAt(World& world, Vector2 screenPoint) {
  const std::vector<PointerTarget>& targets = world.pointerIndex().targets;
  // Whether each clipping target's clip holds the point; nothing under a mask reaches outside it.
  std::vector<char> holds(targets.size(), 1);
  GameObject* hit = nullptr;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const PointerTarget& t = targets[i];
    // A miss travels down by index: for an image in an inner mask in an outer mask, a point
    // outside the outer one clears the outer entry, then the inner one, and the image is skipped.
    if (t.clip >= 0 && !holds[static_cast<std::size_t>(t.clip)]) {
      holds[i] = 0;
      continue;
    }
    if (t.clips && !t.object->rect().worldRect().Contains(screenPoint)) {
      holds[i] = 0;
      continue;
    }
    if (!t.mayTakeInput) continue;
    // There is no early exit, because later targets are drawn on top and the last match has to
    // win.
    if (const std::optional<Rect> r = InputRectOf(t); r && r->Contains(screenPoint)) hit = t.object;
  }
  return hit;
}

Button* ButtonAt(World& world, Vector2 screenPoint) {
  Button* button = NearestEnabled<Button>(HitAt(world, screenPoint), UiRole::Button);
  // The nearest enabled button is final: when it cannot be pressed, the press does not pass to a
  // button further up.
  return button && button->CanPress() ? button : nullptr;
}

ScrollRect* ScrollRectAt(World& world, Vector2 screenPoint) {
  return NearestEnabled<ScrollRect>(HitAt(world, screenPoint), UiRole::ScrollView);
}

ScrollRect* EnclosingScroll(const GameObject& object) {
  // Starting above the object makes each step of the loop in VisiblePart reach a view further up,
  // so that loop ends at the root.
  for (const GameObject* a = object.parent(); a; a = a->parent()) {
    for (const auto& c : a->components()) {
      if (c->uiRole() != UiRole::ScrollView || !c->enabled()) continue;
      auto* s = static_cast<ScrollRect*>(c.get());
      const GameObject* content = s->content.get();
      // An object beside the content, such as a scrollbar under the same view, does not scroll
      // with it, so the search goes on upwards.
      if (content && (content == &object || object.IsChildOf(content))) return s;
      break;
    }
  }
  return nullptr;
}

std::optional<Rect> VisiblePart(const GameObject& o) {
  const World& w = o.world();
  Rect r = Intersect(o.rect().worldRect(),
                     Rect{0, 0, static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight())});
  if (auto clip = MaskClip(o)) r = Intersect(r, *clip);
  // A scroll view need not carry a mask, so its view rectangle is cut out separately, for nested
  // views too.
  for (const ScrollRect* s = EnclosingScroll(o); s; s = EnclosingScroll(s->gameObject()))
    r = Intersect(r, s->viewRect());
  if (r.width <= 0 || r.height <= 0) return std::nullopt;
  return r;
}

std::optional<Vector2> PressPoint(Button& button) {
  GameObject& o = button.gameObject();
  if (!o.activeInHierarchy()) return std::nullopt;
  const std::optional<Rect> part = VisiblePart(o);
  if (!part) return std::nullopt;
  // The middle first, then a grid over the rest: a badge or a star may lie on the middle.
  constexpr int kSteps = 8;
  std::optional<Vector2> found;
  auto tryAt = [&](float fx, float fy) {
    const Vector2 p{part->x + part->width * fx, part->y + part->height * fy};
    // The full hit test is asked, since a point in the visible part may still be covered by
    // something drawn later.
    if (!found && ButtonAt(o.world(), p) == &button) found = p;
  };
  tryAt(0.5f, 0.5f);
  // Tries 49 inner points at eighths of the part and leaves out its edges: a part 80 wide is tried
  // at 10, 20 and so on to 70.
  for (int y = 1; y < kSteps && !found; ++y)
    for (int x = 1; x < kSteps && !found; ++x)
      tryAt(static_cast<float>(x) / kSteps, static_cast<float>(y) / kSteps);
  return found;
}

}  // namespace engine
