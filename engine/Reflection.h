// The reflection table: every component type declares its public fields and its operations once, by
// member pointer. The scene loader, template copies, buttons, deferred calls, the automation commands
// and the state dump all read this one table.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/TextSlice.h"

namespace engine {

class Component;
class GameObject;
class Event;
class World;
// Resource fields are told apart by type only; their users include engine/Resources.h.
class Texture2D;
class RenderTexture;
struct Sprite;
struct AudioClip;
struct TypeDesc;
struct RecordDesc;
struct EnumDesc;
struct ListDesc;

enum class Kind {
  Bool,
  Int,
  Float,
  String,
  OptString,
  TextSlice,  // engine::TextSlice, shown and set as a text
  Enum,
  Vector2,
  Vector3,
  Color,
  ObjectRef,
  ComponentRef,
  Sprite,
  Texture,
  RenderTexture,
  AudioClip,
  List,
  Record,
  Event,
};

// What a component reference may point at.
struct RefTarget {
  std::type_index type;
  bool (*isA)(const Component*);
  std::string name;  // the registered name when known, else the C++ name
};

// The type of a field (or list element).
struct TypeRef {
  Kind kind = Kind::Bool;
  const EnumDesc* enumDesc = nullptr;
  const RecordDesc* record = nullptr;
  const ListDesc* list = nullptr;
  const RefTarget* target = nullptr;
};

struct ListDesc {
  TypeRef element;
  std::size_t (*size)(const void* list);
  void* (*at)(void* list, std::size_t index);
  void (*resize)(void* list, std::size_t size);
};

struct EnumDesc {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  int (*get)(const void* value);
  void (*set)(void* value, int v);
  const std::string* NameOf(int v) const;
  std::optional<int> ValueOf(std::string_view name) const;
};

struct FieldDesc {
  std::string name;
  TypeRef type;
  std::function<void*(void*)> access;  // owner (component or record) -> field
  bool required = false;
  bool secret = false;     // a key or password: state dumps and automation reads show kHiddenValue
  bool placement = false;  // where or how large something is drawn: may differ in the landscape layout
};

// What state dumps and `expect field` show for a secret field.
inline constexpr const char* kHiddenValue = "(hidden)";

struct RecordDesc {
  std::string name;
  std::vector<FieldDesc> fields;
  bool hasRefs = false;
};

enum class ArgKind { None, Bool, Int, Float, String, Object, Component };

// One typed argument of a bound call.
struct Argument {
  ArgKind kind = ArgKind::None;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  RefBase ref;
};

struct OperationDesc {
  std::string name;
  ArgKind arg = ArgKind::None;
  const RefTarget* argTarget = nullptr;  // for ArgKind::Component
  std::function<void(Component&, const Argument&)> call;
  void (Component::*noArg)() = nullptr;  // identity of argument-less operations, for Invoke
  // A store: a deferred call of it still waiting when the app quits runs before the app exits.
  bool runsBeforeQuit = false;
};

struct TypeDesc {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<FieldDesc> fields;
  std::vector<OperationDesc> operations;
  std::unique_ptr<Component> (*create)() = nullptr;
  std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
  bool (*isA)(const Component*) = nullptr;
  bool hasRefs = false;
  bool described = false;
  // The type overrides Update: the World calls it every frame. Types that do not are not visited.
  bool updates = true;
  // The live singleton of a type that keeps one (its static `instance`), for the automation.
  Component* (*instance)(World&) = nullptr;

  const FieldDesc* Field(std::string_view name) const;
  const OperationDesc* Operation(std::string_view name) const;
  const OperationDesc* OperationFor(void (Component::*op)()) const;
};

// ---- type traits mapping C++ field types to kinds ----

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class T>
struct RecordInfo;
template <class E>
struct EnumInfo;
template <class T>
concept DescribedRecord = requires(RecordInfo<T>& info) {
  T::Describe(info);
};

template <class T>
const RefTarget& RefTargetOf();
template <class R>
const RecordDesc& RecordDescOf();
template <class E>
const EnumDesc& EnumDescOf();
template <class T>
const ListDesc& ListDescOf();

template <class V>
TypeRef TypeOf() {
  TypeRef t;
  if constexpr (std::is_same_v<V, bool>)
    t.kind = Kind::Bool;
  else if constexpr (std::is_same_v<V, int>)
    t.kind = Kind::Int;
  else if constexpr (std::is_same_v<V, float>)
    t.kind = Kind::Float;
  else if constexpr (std::is_same_v<V, std::string>)
    t.kind = Kind::String;
  else if constexpr (std::is_same_v<V, std::optional<std::string>>)
    t.kind = Kind::OptString;
  else if constexpr (std::is_same_v<V, TextSlice>)
    t.kind = Kind::TextSlice;
  else if constexpr (std::is_same_v<V, Vector2>)
    t.kind = Kind::Vector2;
  else if constexpr (std::is_same_v<V, Vector3>)
    t.kind = Kind::Vector3;
  else if constexpr (std::is_same_v<V, Color>)
    t.kind = Kind::Color;
  else if constexpr (std::is_same_v<V, Ref<GameObject>>)
    t.kind = Kind::ObjectRef;
  else if constexpr (IsRef<V>::value) {
    t.kind = Kind::ComponentRef;
    t.target = &RefTargetOf<typename IsRef<V>::Target>();
  } else if constexpr (std::is_same_v<V, std::shared_ptr<Sprite>>)
    t.kind = Kind::Sprite;
  else if constexpr (std::is_same_v<V, std::shared_ptr<Texture2D>>)
    t.kind = Kind::Texture;
  else if constexpr (std::is_same_v<V, std::shared_ptr<RenderTexture>>)
    t.kind = Kind::RenderTexture;
  else if constexpr (std::is_same_v<V, std::shared_ptr<AudioClip>>)
    t.kind = Kind::AudioClip;
  else if constexpr (std::is_same_v<V, Event>)
    t.kind = Kind::Event;
  else if constexpr (std::is_enum_v<V>) {
    t.kind = Kind::Enum;
    t.enumDesc = &EnumDescOf<V>();
  } else if constexpr (IsVector<V>::value) {
    t.kind = Kind::List;
    t.list = &ListDescOf<V>();
  } else if constexpr (DescribedRecord<V>) {
    t.kind = Kind::Record;
    t.record = &RecordDescOf<V>();
  } else {
    static_assert(sizeof(V) == 0, "field type unknown to the reflection table");
  }
  return t;
}

bool TypeHasRefs(const TypeRef& t);

template <class T>
const ListDesc& ListDescOf() {
  static const ListDesc desc{
      TypeOf<typename IsVector<T>::Element>(),
      [](const void* l) { return static_cast<const T*>(l)->size(); },
      [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; },
      [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); },
  };
  return desc;
}

template <class T>
RefTarget& RefTargetStorage() {
  static RefTarget target{typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
                          typeid(T).name()};
  return target;
}
template <class T>
const RefTarget& RefTargetOf() {
  return RefTargetStorage<T>();
}

// Enumerations name their values in a free function found by argument-dependent lookup:
//   void DescribeEnum(EnumInfo<TIPO_CATE>& e) { e.name("TIPO_CATE").value("Todos", TIPO_CATE::Todos)...; }
template <class E>
struct EnumInfo {
  EnumDesc& desc;
  EnumInfo& name(std::string n) {
    desc.name = std::move(n);
    return *this;
  }
  EnumInfo& value(std::string n, E v) {
    desc.values.emplace_back(std::move(n), static_cast<int>(v));
    return *this;
  }
};

template <class E>
const EnumDesc& EnumDescOf() {
  static const EnumDesc desc = [] {
    EnumDesc d;
    d.get = [](const void* v) { return static_cast<int>(*static_cast<const E*>(v)); };
    d.set = [](void* v, int x) { *static_cast<E*>(v) = static_cast<E>(x); };
    EnumInfo<E> info{d};
    DescribeEnum(info);
    return d;
  }();
  return desc;
}

// Plain records bind their fields in `static void Describe(RecordInfo<R>&)`.
template <class R>
struct RecordInfo {
  RecordDesc& desc;
  RecordInfo& name(std::string n) {
    desc.name = std::move(n);
    return *this;
  }
  template <class V>
  RecordInfo& field(std::string n, V R::*member) {
    FieldDesc f{std::move(n), TypeOf<V>(),
                [member](void* o) -> void* { return &(static_cast<R*>(o)->*member); }};
    desc.hasRefs = desc.hasRefs || TypeHasRefs(f.type);
    desc.fields.push_back(std::move(f));
    return *this;
  }
};

template <class R>
const RecordDesc& RecordDescOf() {
  static const RecordDesc desc = [] {
    RecordDesc d;
    RecordInfo<R> info{d};
    R::Describe(info);
    return d;
  }();
  return desc;
}

namespace detail {
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool From(const Argument& a) { return a.b; }
};
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int From(const Argument& a) { return a.i; }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float From(const Argument& a) { return a.f; }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static const std::string& From(const Argument& a) { return a.s; }
};
template <>
struct ArgTraits<Ref<GameObject>> {
  static constexpr ArgKind kind = ArgKind::Object;
  static Ref<GameObject> From(const Argument& a);
};
template <class C>
struct ArgTraits<Ref<C>> {
  static constexpr ArgKind kind = ArgKind::Component;
  static Ref<C> From(const Argument& a) {
    Ref<C> r;
    static_cast<RefBase&>(r) = a.ref;
    return r;
  }
};
}  // namespace detail

// The builder a component's `static void Describe(TypeInfo<T>&)` fills.
template <class T>
struct TypeInfo {
  TypeDesc& desc;

  template <class V>
  TypeInfo& field(std::string n, V T::*member) {
    FieldDesc f{std::move(n), TypeOf<V>(), [member](void* o) -> void* {
                  return &(static_cast<T*>(static_cast<Component*>(o))->*member);
                }};
    desc.hasRefs = desc.hasRefs || TypeHasRefs(f.type);
    desc.fields.push_back(std::move(f));
    return *this;
  }
  // Names the function that returns the type's live singleton.
  TypeInfo& singleton(Component* (*instanceOf)(World&)) {
    desc.instance = instanceOf;
    return *this;
  }
  // Marks the field added last as one the scene must set.
  TypeInfo& required() {
    desc.fields.back().required = true;
    return *this;
  }
  // Marks the field added last as a secret: the scene sets it, the component uses it, nothing shows it.
  TypeInfo& secret() {
    desc.fields.back().secret = true;
    return *this;
  }
  // Marks the field added last as placement (a bool, int, enum, float or pair): a scene's landscape
  // block may give it another value for landscape screens.
  TypeInfo& placement() {
    desc.fields.back().placement = true;
    return *this;
  }
  // Marks the operation added last as a store: a deferred call of it that is still waiting when the
  // app quits runs first (World::RunBeforeQuit), so nothing the user was shown as done is lost.
  TypeInfo& runsBeforeQuit() {
    desc.operations.back().runsBeforeQuit = true;
    return *this;
  }
  // Takes every field and operation of a described base type.
  template <class B>
  TypeInfo& inherit() {
    TypeDesc base;
    TypeInfo<B> info{base};
    B::Describe(info);
    for (auto& f : base.fields) desc.fields.push_back(f);
    for (auto& o : base.operations) desc.operations.push_back(o);
    desc.hasRefs = desc.hasRefs || base.hasRefs;
    return *this;
  }

  TypeInfo& operation(std::string n, void (T::*op)()) {
    OperationDesc d;
    d.name = std::move(n);
    d.call = [op](Component& c, const Argument&) { (static_cast<T&>(c).*op)(); };
    d.noArg = static_cast<void (Component::*)()>(op);
    desc.operations.push_back(std::move(d));
    return *this;
  }
  template <class A>
  TypeInfo& operation(std::string n, void (T::*op)(A)) {
    using Plain = std::remove_cvref_t<A>;
    OperationDesc d;
    d.name = std::move(n);
    d.arg = detail::ArgTraits<Plain>::kind;
    if constexpr (detail::ArgTraits<Plain>::kind == ArgKind::Component)
      d.argTarget = &RefTargetOf<typename IsRef<Plain>::Target>();
    d.call = [op](Component& c, const Argument& a) {
      (static_cast<T&>(c).*op)(detail::ArgTraits<Plain>::From(a));
    };
    desc.operations.push_back(std::move(d));
    return *this;
  }
};

namespace detail {
// The class that declares the argument-less member function named (picks it out of overloads).
template <class C>
std::type_identity<C> DeclaringClass(void (C::*)());
}  // namespace detail

template <class T>
TypeDesc& TypeDescOf() {
  static TypeDesc desc = [] {
    TypeDesc d;
    d.type = typeid(T);
    d.name = typeid(T).name();
    if constexpr (!std::is_abstract_v<T>) {
      d.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
      d.clone = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
      };
    }
    d.isA = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    d.updates = !std::is_same_v<typename decltype(detail::DeclaringClass(&T::Update))::type, Component>;
    TypeInfo<T> info{d};
    T::Describe(info);
    d.described = true;
    return d;
  }();
  return desc;
}

// Component types by scene name. Each subsystem registers its types in one explicit function.
class TypeRegistry {
 public:
  template <class T>
  TypeRegistry& Add(std::string name) {
    TypeDesc& d = TypeDescOf<T>();
    d.name = name;
    RefTargetStorage<T>().name = name;
    byName_[std::move(name)] = &d;
    byType_[typeid(T)] = &d;
    return *this;
  }
  const TypeDesc* Find(std::string_view name) const;
  const TypeDesc* Find(std::type_index type) const;
  std::vector<const TypeDesc*> All() const;

 private:
  std::map<std::string, const TypeDesc*, std::less<>> byName_;
  std::map<std::type_index, const TypeDesc*> byType_;
};

}  // namespace engine
