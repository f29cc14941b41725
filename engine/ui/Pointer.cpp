// Pointer hit tests: a walk in drawing order that keeps the last hit, with the clip of the masks above.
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

// The rectangle in which the object takes pointer input, if it takes any.
std::optional<Rect> InputRect(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    const Component* p = c.get();
    if (dynamic_cast<const Button*>(p)) return o.rect().worldRect();
    if (auto* s = dynamic_cast<const ScrollRect*>(p)) return s->viewRect();
    if (auto* i = dynamic_cast<const Image*>(p); i && i->raycastTarget) return o.rect().worldRect();
    if (auto* r = dynamic_cast<const RawImage*>(p); r && r->raycastTarget) return o.rect().worldRect();
  }
  return std::nullopt;
}

std::optional<Rect> OwnClip(const GameObject& o) {
  for (const auto& c : o.components())
    if (IsClipping(*c)) return o.rect().worldRect();
  return std::nullopt;
}

void Visit(GameObject& o, std::optional<Rect> clip, Vector2 p, GameObject*& hit) {
  if (!o.activeInHierarchy() || o.isMarkedForDestroy()) return;
  if (auto own = OwnClip(o)) clip = clip ? Intersect(*clip, *own) : *own;
  if (clip && !clip->Contains(p)) return;  // nothing under a mask reaches outside it
  if (auto r = InputRect(o); r && r->Contains(p)) hit = &o;
  for (GameObject* child : o.children()) Visit(*child, clip, p, hit);
}

template <class T>
T* NearestEnabled(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
  return nullptr;
}

}  // namespace

GameObject* HitAt(World& world, Vector2 screenPoint) {
  GameObject* hit = nullptr;
  for (GameObject* root : world.roots()) Visit(*root, std::nullopt, screenPoint, hit);
  return hit;
}

Button* ButtonAt(World& world, Vector2 screenPoint) {
  Button* button = NearestEnabled<Button>(HitAt(world, screenPoint));
  return button && button->CanPress() ? button : nullptr;
}

ScrollRect* ScrollRectAt(World& world, Vector2 screenPoint) {
  return NearestEnabled<ScrollRect>(HitAt(world, screenPoint));
}

ScrollRect* EnclosingScroll(const GameObject& object) {
  for (const GameObject* a = object.parent(); a; a = a->parent()) {
    for (const auto& c : a->components()) {
      auto* s = dynamic_cast<ScrollRect*>(c.get());
      if (!s || !s->enabled()) continue;
      const GameObject* content = s->content.get();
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
    if (!found && ButtonAt(o.world(), p) == &button) found = p;
  };
  tryAt(0.5f, 0.5f);
  for (int y = 1; y < kSteps && !found; ++y)
    for (int x = 1; x < kSteps && !found; ++x)
      tryAt(static_cast<float>(x) / kSteps, static_cast<float>(y) / kSteps);
  return found;
}

}  // namespace engine
