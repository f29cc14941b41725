// Scene objects: a name, a tag, an active flag, a parent and ordered children, components and one
// RectTransform. Objects are created and destroyed through the World.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/RectTransform.h"

namespace engine {

class Component;
class World;
struct Placement;
struct TypeDesc;

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  // Active and every ancestor active. Inside a template, counted up to the template's root.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Setting the state an object already has costs next to nothing.
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  GameObject* FindChild(std::string_view name) const;
  // Moves the object under `parent` (nullptr: a root of its world), last among its siblings.
  void SetParent(GameObject* parent);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const GameObject* ancestor) const;
  // Slash-separated names from the root, with [n] where siblings share a name.
  std::string Path() const;

  RectTransform& rect() { return rect_; }
  const RectTransform& rect() const { return rect_; }

  // The values this object takes in the orientation not shown now (absent: the same in both).
  Placement* placement() const { return placement_.get(); }
  void SetPlacement(std::unique_ptr<Placement> placement);

  // True for objects of a template (prefab): they get no lifecycle calls.
  bool isTemplate() const { return isTemplate_; }
  bool isMarkedForDestroy() const { return markedForDestroy_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeDesc& type);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  Component* GetComponent(const TypeDesc& type) const;
  // Depth-first in sibling order, this object first. Without includeInactive only shown objects count.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 private:
  friend class World;
  friend class Component;

  bool ShownForSearch() const { return activeInHierarchy_; }
  template <class F>
  bool VisitDepthFirst(bool includeInactive, F&& f) const;

  World* world_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_ = false;
  bool markedForDestroy_ = false;
  bool destroying_ = false;
  bool dontDestroyOnLoad_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;  // owned: a parent deletes its children
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform rect_;
  std::unique_ptr<Placement> placement_;
  // Layout bookkeeping.
  bool layoutDirty_ = true;       // own rectangle must be recomputed
  bool arrangeDirty_ = false;     // its layout group must re-place the children
  bool childLayoutDirty_ = true;  // some descendant needs work
};

// Shows or hides the object `object` refers to; does nothing when it refers to none.
inline void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

template <class F>
bool GameObject::VisitDepthFirst(bool includeInactive, F&& f) const {
  if (!includeInactive && !ShownForSearch()) return false;
  if (f(*this)) return true;
  for (GameObject* child : children_)
    if (child->VisitDepthFirst(includeInactive, f)) return true;
  return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitDepthFirst(includeInactive, [&](const GameObject& o) {
    found = o.GetComponent<T>();
    return found != nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitDepthFirst(includeInactive, [&](const GameObject& o) {
    for (auto& c : o.components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return false;
  });
  return out;
}

}  // namespace engine
