// Objects placed at a rectangle in screen pixels (scale 1), for the input and UI tests.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace padshelf_test {

// An object anchored at its bottom-left corner at `r`, under `parent` or at the root.
inline engine::GameObject* PlaceBox(engine::World& world, const std::string& name, engine::Rect r,
                                    engine::GameObject* parent = nullptr) {
  engine::GameObject* o = world.CreateObject(name, parent);
  const engine::Rect p = parent ? parent->rect().worldRect() : world.canvasRect();
  o->rect().SetAnchorMin({0, 0});
  o->rect().SetAnchorMax({0, 0});
  o->rect().SetPivot({0, 0});
  o->rect().SetAnchoredPosition({r.x - p.x, r.y - p.y});
  o->rect().SetSizeDelta({r.width, r.height});
  return o;
}

}  // namespace padshelf_test
