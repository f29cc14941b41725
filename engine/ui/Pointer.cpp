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

}  // namespace engine
