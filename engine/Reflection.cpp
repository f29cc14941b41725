// Lookups in the reflection tables.
#include "engine/Reflection.h"

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

// Answers lookups in the reflection tables by name, value, member pointer or type. Descriptions
// are scanned in order and the first match wins; the registry uses its maps. A miss gives null or
// an empty optional, and found pointers point into the tables themselves.
const std::string* EnumDesc::NameOf(int v) const {
  for (auto& [n, value] : values)
    if (value == v) return &n;
  return nullptr;
}

std::optional<int> EnumDesc::ValueOf(std::string_view n) const {
  for (auto& [name, value] : values)
    if (name == n) return value;
  return std::nullopt;
}

const FieldDesc* TypeDesc::Field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationDesc* TypeDesc::Operation(std::string_view n) const {
  for (auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

const OperationDesc* TypeDesc::OperationFor(void (Component::*op)()) const {
  // Operations that take an argument leave noArg null, so the first test skips them and a null op
  // matches nothing.
  for (auto& o : operations)
    if (o.noArg && o.noArg == op) return &o;
  return nullptr;
}

bool TypeHasRefs(const TypeRef& t) {
  switch (t.kind) {
    case Kind::ObjectRef:
    case Kind::ComponentRef:
    case Kind::Event:
      return true;
    case Kind::List:
      return TypeHasRefs(t.list->element);
    case Kind::Record:
      return t.record->hasRefs;
    default:
      return false;
  }
}

const TypeDesc* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeDesc* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeDesc*> TypeRegistry::All() const {
  std::vector<const TypeDesc*> out;
  for (auto& [n, d] : byName_) out.push_back(d);
  return out;
}

namespace detail {
Ref<GameObject> ArgTraits<Ref<GameObject>>::From(const Argument& a) {
  // An absent reference and an object of another type both give null here, and so an absent Ref.
  return Ref<GameObject>(dynamic_cast<GameObject*>(a.ref.object()));
}
}  // namespace detail

}  // namespace engine
