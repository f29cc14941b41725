// The rule of components that keep one live instance in a per-world `instance` slot, and the mixin that
// gives such a component its statics, its `instance()` accessor and the lookup its description names.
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

// The per-world statics of a singleton component that keeps nothing else there.
template <class T>
struct SingletonSlot {
  Ref<T> instance;
};

// Mixed into a component `T` (`class T : public Component, public Singleton<T>`). `S` is its per-world
// statics: any struct with a `Ref<T> instance` member.
template <class T, class S = SingletonSlot<T>>
class Singleton {
 public:
  using Statics = S;

  // The current world's statics of `T`; null outside a world.
  static S* statics() {
    World* world = World::currentOrNull();
    return world ? &world->Statics<S>() : nullptr;
  }
  // The live instance in the current world, or null.
  static T* instance() {
    S* s = statics();
    return s ? s->instance.get() : nullptr;
  }
  // The live instance in `world`; what the description names with `t.singleton(&T::InstanceIn)`.
  static Component* InstanceIn(World& world) { return world.Statics<S>().instance.get(); }

 protected:
  // The singleton rule for this instance (see ClaimSingleton); called from `Awake`.
  bool ClaimInstance() {
    T& self = static_cast<T&>(*this);
    return ClaimSingleton(self, self.world().template Statics<S>().instance);
  }
};

}  // namespace engine
