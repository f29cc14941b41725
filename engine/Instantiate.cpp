// Template copies in two phases: copy every object and component into flat lists, then point every
// reference that led into the original tree at the matching copy.
#include <algorithm>

#include "engine/Event.h"
#include "engine/Placement.h"
#include "engine/World.h"

namespace engine {
namespace {

using RemapTable = std::vector<std::pair<const Handle*, Object*>>;  // sorted by handle

// Copies an object tree and makes the copy refer to itself instead of to the original. Instantiate
// lists the original in preorder, clones its objects and components, and records each original
// handle with its copy. The table is then sorted, because Lookup is a binary search, and
// RemapFields walks the reflected fields down to the single references. Only after that is the
// copy attached, marked for layout and, if shown and not in a template, started through
// CreateComponents.
Object* Lookup(const RemapTable& table, const Handle* h) {
  auto it = std::lower_bound(table.begin(), table.end(), h,
                             [](const auto& e, const Handle* k) { return e.first < k; });
  return it != table.end() && it->first == h ? it->second : nullptr;
}

void RemapRef(RefBase& ref, const RemapTable& table) {
  if (!ref.IsAlive()) return;  // absent stays absent
  // A target outside the copied tree is not in the table, so the reference keeps pointing at the
  // same object as the original's.
  if (Object* copy = Lookup(table, ref.handle())) ref = RefBase(copy);
}

void RemapValue(const TypeRef& type, void* value, const RemapTable& table);

// Goes through RemapValue, which comes back here for records, so references nested in lists and
// records are reached too.
void RemapFields(const std::vector<FieldDesc>& fields, void* owner, const RemapTable& table) {
  for (const FieldDesc& f : fields)
    if (TypeHasRefs(f.type)) RemapValue(f.type, f.access(owner), table);
}

void RemapValue(const TypeRef& type, void* value, const RemapTable& table) {
  switch (type.kind) {
    case Kind::ObjectRef:
    case Kind::ComponentRef:
      RemapRef(*static_cast<RefBase*>(value), table);
      break;
    case Kind::Event:
      for (BoundCall& call : static_cast<Event*>(value)->calls) RemapRef(call.target, table);
      break;
    case Kind::List: {
      const ListDesc& list = *type.list;
      const std::size_t n = list.size(value);
      for (std::size_t i = 0; i < n; ++i) RemapValue(list.element, list.at(value, i), table);
      break;
    }
    case Kind::Record:
      RemapFields(type.record->fields, value, table);
      break;
    default:
      break;
  }
}

}  // namespace

GameObject* World::Instantiate(const GameObject& original, GameObject* parent,
                               std::optional<Vector3> position) {
  const bool intoTemplate = parent && parent->isTemplate_;
  // Preorder list of the original tree, each with the index of its parent in the list.
  std::vector<std::pair<const GameObject*, int>> sources;
  sources.reserve(16);
  auto collect = [&](auto& self, const GameObject& o, int parentIndex) -> void {
    const int index = static_cast<int>(sources.size());
    sources.emplace_back(&o, parentIndex);
    for (const GameObject* c : o.children_) self(self, *c, index);
  };
  // The list is complete before any copy is attached, so a parent inside the original tree does
  // not make the copy include itself.
  collect(collect, original, -1);

  RemapTable table;
  table.reserve(sources.size() * 2);
  std::vector<GameObject*> copies;
  copies.reserve(sources.size());
  std::vector<Component*> copiedComponents;
  for (auto [src, parentIndex] : sources) {
    auto* copy = new GameObject(*this, src->name_);
    copy->tag_ = src->tag_;
    copy->activeSelf_ = src->activeSelf_;
    // Follows the destination, not the source: a template copied to a normal parent or to the
    // roots becomes an ordinary object.
    copy->isTemplate_ = intoTemplate;
    copy->rect_.CopyFrom(src->rect_);
    if (src->placement_) copy->placement_ = std::make_unique<Placement>(*src->placement_);
    if (parentIndex >= 0) {
      // Preorder puts a parent ahead of its children, so its copy is already in the list.
      GameObject* copyParent = copies[static_cast<std::size_t>(parentIndex)];
      copy->parent_ = copyParent;
      copyParent->children_.push_back(copy);
    }
    table.emplace_back(src->handle(), copy);
    copy->components_.reserve(src->components_.size());
    for (const auto& c : src->components_) {
      std::unique_ptr<Component> clone = c->type_->clone(*c);
      clone->gameObject_ = copy;
      clone->type_ = c->type_;
      table.emplace_back(c->handle(), clone.get());
      copiedComponents.push_back(clone.get());
      copy->components_.push_back(std::move(clone));
    }
    copies.push_back(copy);
  }
  std::sort(table.begin(), table.end());
  // Waits until every copy exists, since a reference may lead to an object later in the list.
  for (Component* c : copiedComponents)
    if (c->type_->hasRefs) RemapFields(c->type_->fields, c, table);

  GameObject* root = copies.front();
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
  } else {
    roots_.push_back(root);
  }
  // Parents come first here too, so each child reads a parent flag that is already up to date.
  // This must follow the attachment above, as the root takes its new parent's state.
  for (GameObject* copy : copies) {
    const bool parentOn = copy->parent_ ? copy->parent_->activeInHierarchy_ : true;
    copy->activeInHierarchy_ = copy->activeSelf_ && parentOn;
  }
  OnHierarchyChanged();
  MarkLayoutDirty(*root);
  // Placed before CreateComponents, so components start with the object at its requested position.
  if (position) root->rect_.SetPosition(*position);
  if (!intoTemplate && root->activeInHierarchy_) CreateComponents(*root);
  return root;
}

}  // namespace engine
