// Base of every component: the lifecycle calls, enabled state, deferred calls and routines.
#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"

namespace engine {

class LayoutGroup;

// What a component is to pointer hit tests, clipping and the focus walk (engine/ui/Pointer.h).
enum class UiRole { None, Button, ScrollView, Image, RawImage, Clip, PadShortcut };
class World;

class Component : public Object {
 public:
  Component() = default;
  // A copy takes the field values; it belongs to no object until attached and has not run any
  // lifecycle call.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  World& world() const { return gameObject_->world(); }
  RectTransform& rect() const { return gameObject_->rect(); }
  const TypeDesc& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

  template <class T>
  T* GetComponent() const {
    return gameObject_->GetComponent<T>();
  }

  // Schedules a call of one of this component's operations (from its reflection table) after
  // `seconds` of app time. Scheduling twice runs it twice; it does not run once the component is gone.
  template <class T>
  void Invoke(void (T::*operation)(), float seconds) {
    InvokeOperation(static_cast<void (Component::*)()>(operation), seconds);
  }
  void CancelInvoke();

  // Runs the routine to its first suspension now, then once per frame as it asks. It ends when
  // this component is destroyed or its object is deactivated.
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();

  // Lifecycle, each called by the World:
  // once, when the object is first active in the hierarchy (or at scene load / copy);
  virtual void Awake() {}
  // whenever the component becomes enabled on an object active in the hierarchy;
  virtual void OnEnable() {}
  // once, before the first Update;
  virtual void Start() {}
  // every frame while enabled on an active object;
  virtual void Update() {}
  // whenever it stops being enabled and active, and before removal;
  virtual void OnDisable() {}
  // on removal, when Awake has run.
  virtual void OnDestroy() {}

  // This component as a layout group, or null: the layout asks every component of every object it
  // places, where a dynamic_cast would cost a walk over the class hierarchy.
  virtual LayoutGroup* asLayoutGroup() { return nullptr; }
  // What this component is to the pointer and to clipping, asked for the same reason.
  virtual UiRole uiRole() const { return UiRole::None; }

 private:
  friend class World;
  friend class GameObject;
  friend class Scheduler;
  void InvokeOperation(void (Component::*operation)(), float seconds);

  GameObject* gameObject_ = nullptr;
  const TypeDesc* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool markedForDestroy_ = false;
  // Routines started and not yet ended, kept by the World so that stopping the routines of a
  // component without any (every deactivation and destruction asks) walks no list.
  int liveRoutines_ = 0;
};

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(AddComponent(TypeDescOf<T>()));
}

}  // namespace engine
