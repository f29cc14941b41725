// Scene object tree operations.
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Placement.h"
#include "engine/World.h"

namespace engine {

// Keeps an object's place in the scene tree: its parent link, ordered children and components.
// Changes to name, active flag, parent, sibling order and components are passed on to the World,
// which is told only after the object's own state is updated. Parents own their children through
// raw pointers, so the links must stay a tree without cycles.
GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), rect_(this) {}

void GameObject::SetPlacement(std::unique_ptr<Placement> placement) { placement_ = std::move(placement); }

GameObject::~GameObject() {
  // Components first (they may refer to children), then the children.
  components_.clear();
  for (GameObject* child : children_) delete child;
}

void GameObject::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  world_->OnHierarchyChanged();  // paths change
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->OnActiveChanged(*this);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

void GameObject::SetParent(GameObject* parent) {
  // Only a non-null current parent is a no-op. With null, even a root goes on through Detach and
  // AttachRoot.
  if (parent == parent_ && parent) return;
  if (parent && (parent == this || parent->IsChildOf(this))) return;  // would make a cycle
  world_->Detach(*this);
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
  } else {
    world_->AttachRoot(*this, isTemplate_);
  }
  world_->OnHierarchyChanged();
  world_->MarkLayoutDirty(*this);
  world_->OnActiveChanged(*this);
}

// Searches the list that holds the object: its parent's children, the templates or the roots.
// Gives 0 if it is not found there.
int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : (isTemplate_ ? world_->templates() : world_->roots());
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
  // Roots keep their order; only children can be moved.
  if (!parent_) return;
  auto& list = parent_->children_;
  auto it = std::find(list.begin(), list.end(), this);
  list.erase(it);
  // The index counts places after removal: moving A to 1 in A, B, C leaves B, C and then gives B,
  // A, C. Clamping turns the huge index of SetAsLastSibling into the end.
  const auto clamped = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(clamped), this);
  world_->OnHierarchyChanged();
  world_->MarkArrangeDirty(*parent_);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

std::string GameObject::Path() const { return world_->PathOf(*this); }

Component* GameObject::AddComponent(const TypeDesc& type) {
  components_.push_back(type.create());
  Component* c = components_.back().get();
  c->gameObject_ = this;
  c->type_ = &type;
  // Owner and type are set first, so the World can use both here.
  world_->OnComponentAdded(*c);
  return c;
}

Component* GameObject::GetComponent(const TypeDesc& type) const {
  for (auto& c : components_)
    if (type.isA(c.get())) return c.get();
  return nullptr;
}

}  // namespace engine
