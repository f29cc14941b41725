// Field values as text and as JSON, read through the reflection table.
#include "engine/FieldText.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Event.h"
#include "engine/Resources.h"

namespace engine {
using nlohmann::json;

namespace detail {
// Reads a component's reflected field and turns it into JSON, then into plain text. FieldValueText
// finds the field by name, and FieldJson switches on its kind, calling itself for list elements
// and going through FieldsJson for records. It is declared ahead of the helpers because FieldsJson
// and FieldJson call each other. Values arrive as untyped pointers, so every cast relies on the
// TypeRef describing what the pointer really points to.
json FieldJson(const TypeRef& type, const void* value);
}

namespace {

// A component is written as its owner's path, so references to two components of one object read
// the same. A null pointer fails both casts and gives null.
json ObjectPath(const Object* o) {
  if (auto* go = dynamic_cast<const GameObject*>(o)) return go->Path();
  if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject().Path();
  return nullptr;
}

json FloatJson(float f) {
  // JSON has no number for NaN or infinity, and the library would write them as null, so they
  // become strings.
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  // Whole values as integers, others as the double closest to the float's shortest text, so that
  // 0.1f is written 0.1 rather than 0.10000000149011612.
  if (f == std::trunc(f) && std::fabs(f) < 9.0e15f) return static_cast<long long>(f);
  const std::string text = FloatText(f);
  // Starts from the widened float, which from_chars leaves untouched if it cannot read the text.
  double d = f;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

// The value is wrapped in an object keyed by its kind, which keeps apart arguments that would
// otherwise look alike: int 1 gives {"int":1}, float 1.0 gives {"float":1}.
json ArgumentJson(const Argument& a) {
  switch (a.kind) {
    case ArgKind::None:
      return nullptr;
    case ArgKind::Bool:
      return {{"bool", a.b}};
    case ArgKind::Int:
      return {{"int", a.i}};
    case ArgKind::Float:
      return {{"float", FloatJson(a.f)}};
    case ArgKind::String:
      return {{"string", a.s}};
    case ArgKind::Object:
      return {{"object", ObjectPath(a.ref.object())}};
    case ArgKind::Component: {
      auto* c = dynamic_cast<const Component*>(a.ref.object());
      if (!c) return {{"component", nullptr}};
      return {{"component", {{"path", c->gameObject().Path()}, {"type", c->type().name}}}};
    }
  }
  return nullptr;
}

json EventJson(const Event& e) {
  json calls = json::array();
  for (const BoundCall& call : e.calls) {
    json c = {{"target", ObjectPath(call.target.get())},
              {"component", call.component},
              {"operation", call.operation}};
    if (call.arg.kind != ArgKind::None) c["arg"] = ArgumentJson(call.arg);
    calls.push_back(std::move(c));
  }
  return calls;
}

// The library's default object sorts its keys, so fields come out by name rather than in table
// order.
json FieldsJson(const std::vector<FieldDesc>& fields, const void* owner) {
  json out = json::object();
  for (const FieldDesc& f : fields)
    out[f.name] = detail::FieldJson(f.type, f.access(const_cast<void*>(owner)));
  return out;
}

template <class A>
json AssetName(const std::shared_ptr<A>& a) {
  if (!a) return nullptr;
  // Some asset types offer name() and others a plain name member; the choice is made at compile
  // time for each type.
  if constexpr (requires { a->name(); })
    return a->name();
  else
    return a->name;
}

}  // namespace

namespace detail {

json FieldJson(const TypeRef& type, const void* value) {
  switch (type.kind) {
    case Kind::Bool:
      return *static_cast<const bool*>(value);
    case Kind::Int:
      return *static_cast<const int*>(value);
    case Kind::Float:
      return FloatJson(*static_cast<const float*>(value));
    case Kind::String:
      return *static_cast<const std::string*>(value);
    case Kind::OptString: {
      auto& s = *static_cast<const std::optional<std::string>*>(value);
      return s ? json(*s) : json(nullptr);
    }
    case Kind::TextSlice:
      return static_cast<const TextSlice*>(value)->str();
    case Kind::Enum: {
      const int v = type.enumDesc->get(value);
      const std::string* name = type.enumDesc->NameOf(v);
      // A value the enum has no name for is still shown, as its number.
      return name ? json(*name) : json(v);
    }
    case Kind::Vector2: {
      auto& v = *static_cast<const Vector2*>(value);
      return json::array({FloatJson(v.x), FloatJson(v.y)});
    }
    case Kind::Vector3: {
      auto& v = *static_cast<const Vector3*>(value);
      return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
    }
    case Kind::Color: {
      auto& c = *static_cast<const Color*>(value);
      return json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
    }
    case Kind::ObjectRef:
    case Kind::ComponentRef:
      return ObjectPath(static_cast<const RefBase*>(value)->object());
    case Kind::Sprite:
      return AssetName(*static_cast<const std::shared_ptr<Sprite>*>(value));
    case Kind::Texture:
      return AssetName(*static_cast<const std::shared_ptr<Texture2D>*>(value));
    case Kind::RenderTexture:
      return AssetName(*static_cast<const std::shared_ptr<RenderTexture>*>(value));
    case Kind::AudioClip:
      return AssetName(*static_cast<const std::shared_ptr<AudioClip>*>(value));
    case Kind::List: {
      const ListDesc& list = *type.list;
      json out = json::array();
      const std::size_t n = list.size(value);
      for (std::size_t i = 0; i < n; ++i)
        out.push_back(FieldJson(list.element, list.at(const_cast<void*>(value), i)));
      return out;
    }
    case Kind::Record:
      return FieldsJson(type.record->fields, value);
    case Kind::Event:
      return EventJson(*static_cast<const Event*>(value));
  }
  return nullptr;
}

}  // namespace detail

// This to_chars overload picks the shorter of fixed and exponent form, so 100000 gives "1e+05" and
// 1.5 gives "1.5".
std::string FloatText(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

Result<std::string> FieldValueText(const Component& component, std::string_view fieldName) {
  const FieldDesc* f = component.type().Field(fieldName);
  if (!f) return Fail("field: " + component.type().name + " has no field '" + std::string(fieldName) + "'");
  // A secret field still succeeds, with the fixed text, and returns before its value is read.
  if (f->secret) return std::string(kHiddenValue);
  const void* value = f->access(const_cast<Component*>(&component));
  // A lone float skips FloatJson, which would write 100000 as an integer; inside a vector or list
  // it does appear that way.
  if (f->type.kind == Kind::Float) return FloatText(*static_cast<const float*>(value));
  const json j = detail::FieldJson(f->type, value);
  // Taken out of the JSON so that texts, names and paths carry no quotes or escapes.
  if (j.is_string()) return j.get<std::string>();
  // Compact, with non-ASCII characters kept; invalid UTF-8 is replaced, where the default handler
  // would throw.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace engine
