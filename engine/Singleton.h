// The rule of components that keep one live instance in a per-world `instance` slot.
#pragma once

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {

// The first instance takes the slot and its object survives scene loads; a later one removes its own
// object at the end of the frame (its creation code still runs on). Returns whether `self` holds the slot.
template <class T>
bool ClaimSingleton(T& self, Ref<T>& slot) {
  World& world = self.world();
  if (slot && slot.get() != &self) {
    world.Destroy(&self.gameObject());
    return false;
  }
  slot = &self;
  world.DontDestroyOnLoad(&self.gameObject());
  return true;
}

}  // namespace engine
