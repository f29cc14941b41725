// Scene and prefab files to objects in two phases: create every object and component, then set every
// field through the reflection table with references resolved by the file's own path map.
#include "engine/SceneLoader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Placement.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kMaxJsonDepth = 200;
constexpr int kMaxPrefabChain = 16;
constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

struct TooDeep {};

std::string Escape(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string At(const std::string& ptr, std::string_view key) { return ptr + "/" + Escape(key); }
std::string At(const std::string& ptr, std::size_t index) { return ptr + "/" + std::to_string(index); }

std::string Quote(std::string_view s) { return std::string("'").append(s).append("'"); }

// "a string", "an array of 2 values", "null", ...
std::string Described(const json& v) {
  if (v.is_null()) return "null";
  if (v.is_array()) return "an array of " + std::to_string(v.size()) + (v.size() == 1 ? " value" : " values");
  if (v.is_object()) return "an object";
  if (v.is_boolean()) return "a boolean";
  if (v.is_number()) return "a number";
  return "a string";
}

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no";
    case ArgKind::Bool:
      return "a bool";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Float:
      return "a float";
    case ArgKind::String:
      return "a string";
    case ArgKind::Object:
      return "an object";
    case ArgKind::Component:
      return "a component";
  }
  return "an unknown";
}

// A plain file name: letters, digits and "_-. " without a leading dot, so it cannot leave its folder.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ';
  });
}

// The most containers around any value or key of a JSON text, as the parser's callback counts
// depth (an upper bound for text that is not valid JSON).
int DeepestValue(std::string_view text) {
  int open = 0, deepest = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case ' ':
      case '\t':
      case '\n':
      case '\r':
      case ',':
      case ':':
        break;
      case '}':
      case ']':
        --open;
        break;
      case '{':
      case '[':
        deepest = std::max(deepest, open++);
        break;
      case '"':
        deepest = std::max(deepest, open);
        for (++i; i < text.size() && text[i] != '"'; ++i)
          if (text[i] == '\\') ++i;
        break;
      default:
        deepest = std::max(deepest, open);
    }
  }
  return deepest;
}

Result<json> ReadJson(const fs::path& file) {
  const std::string where = "scene: " + file.string() + ": ";
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return Fail(where + "cannot read the file (" + ec.message() + "); check the path");
  if (size > kMaxFileBytes) return Fail(where + "larger than 32 MiB; is this really a scene file?");
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (!in) return Fail(where + "cannot read the file; check its permissions");
  try {
    // The plain parser is several times faster than one that calls back for every value, so the
    // depth is checked by a scan first; only a text that may be too deep is parsed with the check.
    if (DeepestValue(text) <= kMaxJsonDepth) return json::parse(text);
    auto limitDepth = [](int depth, json::parse_event_t, json&) {
      if (depth > kMaxJsonDepth) throw TooDeep{};
      return true;
    };
    return json::parse(text, limitDepth);
  } catch (const json::exception& e) {
    std::string what = e.what();
    if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
    return Fail(where + "invalid JSON: " + what);
  } catch (const TooDeep&) {
    return Fail(where + "invalid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
}

// "name[2]" -> ("name", 2); without a valid index -> (segment, none).
std::pair<std::string_view, std::optional<int>> SplitSegment(std::string_view segment) {
  if (segment.size() < 3 || segment.back() != ']') return {segment, std::nullopt};
  const auto open = segment.rfind('[');
  if (open == std::string_view::npos || open == 0 || open + 2 >= segment.size())
    return {segment, std::nullopt};
  const std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
  if (digits.size() > 6 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {segment, std::nullopt};
  return {segment.substr(0, open), std::stoi(std::string(digits))};
}

std::optional<float> HexByte(std::string_view s) {
  int v = 0;
  for (char c : s) {
    v *= 16;
    if (c >= '0' && c <= '9')
      v += c - '0';
    else if (c >= 'a' && c <= 'f')
      v += c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v += c - 'A' + 10;
    else
      return std::nullopt;
  }
  return static_cast<float>(v) / 255.0f;
}

// What one LoadScene or LoadPrefab call created, so that a failure can take it all back.
struct Session {
  World& world;
  Assets& assets;
  std::vector<Ref<GameObject>> created;  // roots and templates
  int prefabChain = 0;

  void Rollback() {
    for (auto it = created.rbegin(); it != created.rend(); ++it)
      if (GameObject* o = it->get()) world.DestroyImmediate(o);
    created.clear();
  }
  // `where` starts the messages of errors at the reference ("scene: FILE: POINTER: ").
  Result<GameObject*> Prefab(std::string_view name, const std::string& where);
};

class FileLoad {
 public:
  FileLoad(Session& session, std::string file, std::string prefabName)
      : s_(session), file_(std::move(file)), prefabName_(std::move(prefabName)) {}

  // A scene file's objects, or a prefab file's template (returned).
  Result<GameObject*> Run(const json& doc);

 private:
  struct Node {
    GameObject* object;
    std::vector<int> children;
  };
  struct Placed {
    Component* component;
    const json* fields;
    std::string ptr;  // of the component entry
  };

  std::string Where(const std::string& ptr) const {
    return "scene: " + file_ + ": " + (ptr.empty() ? std::string("/") : ptr) + ": ";
  }
  tl::unexpected<Error> Err(const std::string& ptr, const std::string& cause) const {
    return Fail(Where(ptr) + cause);
  }
  tl::unexpected<Error> WrongType(const std::string& ptr, const char* expected, const json& v) const {
    return Err(ptr, std::string("wrong value type: expected ") + expected + ", got " + Described(v));
  }
  bool IsPrefab() const { return !prefabName_.empty(); }

  Result<> DeclareAssets(const json& section, const std::string& ptr);
  Result<int> CreateObject(const json& obj, const std::string& ptr, GameObject* parent);
  Result<> SetRect(GameObject& o, const json& rect, const std::string& ptr);
  Result<> SetLandscape(GameObject& o, const json& block, const std::string& ptr);
  Result<> AddComponent(GameObject& o, const json& entry, const std::string& ptr);
  Result<> SetFields(const Placed& placed);
  Result<> SetRecord(const std::vector<FieldDesc>& fields, const std::string& owner, void* dst, const json& v,
                     const std::string& ptr);
  Result<> SetValue(const TypeRef& type, void* dst, const json& v, const std::string& ptr);
  Result<> SetEvent(Event& event, const json& v, const std::string& ptr);
  Result<Argument> ParseArgument(const OperationDesc& op, const json& v, const std::string& ptr);

  Result<int> ToInt(const json& v, const std::string& ptr) const;
  Result<float> ToFloat(const json& v, const std::string& ptr) const;
  Result<Vector3> ToVector(const json& v, std::size_t n, const std::string& ptr) const;
  Result<Color> ToColor(const json& v, const std::string& ptr) const;

  Result<GameObject*> FindPath(const json& v, const std::string& ptr) const;
  Result<GameObject*> ObjectRef(const json& v, const std::string& ptr);
  Result<Component*> ComponentRef(const json& v, const RefTarget& target, const std::string& ptr);
  Result<const TypeDesc*> TypeNamed(const json& v, const std::string& ptr) const;

  Session& s_;
  std::string file_;
  std::string prefabName_;
  std::vector<Node> nodes_;
  std::vector<int> roots_;
  std::vector<Placed> placed_;
};

Result<GameObject*> Session::Prefab(std::string_view name, const std::string& where) {
  auto fail = [&](const std::string& cause) { return Fail(where + cause); };
  if (!IsPlainName(name)) return fail("prefab name " + Quote(name) + " is not a plain file name");
  if (GameObject* t = world.FindTemplate(name)) return t;
  const fs::path path = assets.settings().prefabs / (std::string(name) + ".json");
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    return fail("unknown prefab " + Quote(name) + " (no file '" + path.string() + "')");
  if (prefabChain >= kMaxPrefabChain)
    return fail("prefab " + Quote(name) + " is nested more than " + std::to_string(kMaxPrefabChain) +
                " prefabs deep");
  auto doc = TRY(ReadJson(path));
  ++prefabChain;
  FileLoad load(*this, path.string(), std::string(name));
  auto root = load.Run(doc);
  --prefabChain;
  return root;
}

Result<GameObject*> FileLoad::Run(const json& doc) {
  if (!doc.is_object()) return WrongType("", "an object at the top", doc);
  const char* body = IsPrefab() ? "root" : "objects";
  for (auto& [key, value] : doc.items())
    if (key != "assets" && key != body && (IsPrefab() || key != "landscapeReference"))
      return Err(At("", key), "unknown key " + Quote(key) + " (the file takes \"assets\"" +
                                  (IsPrefab() ? "" : ", \"landscapeReference\"") + " and \"" + body + "\")");
  std::optional<Vector2> landscapeReference;
  if (doc.contains("landscapeReference")) {
    const Vector3 r = TRY(ToVector(doc["landscapeReference"], 2, "/landscapeReference"));
    if (r.x < 1 || r.y < 1 || r.x <= r.y)
      return Err("/landscapeReference", "a landscape reference is wider than tall, each side at least 1");
    landscapeReference = Vector2{r.x, r.y};
  }
  if (!doc.contains(body)) return Err("", std::string("the file needs \"") + body + "\"");
  if (doc.contains("assets")) TRY_VOID(DeclareAssets(doc["assets"], "/assets"));

  GameObject* result = nullptr;
  if (IsPrefab()) {
    roots_.push_back(TRY(CreateObject(doc["root"], "/root", nullptr)));
    result = nodes_.front().object;
  } else {
    const json& objects = doc["objects"];
    if (!objects.is_array()) return WrongType("/objects", "an array of objects", objects);
    for (std::size_t i = 0; i < objects.size(); ++i)
      roots_.push_back(TRY(CreateObject(objects[i], At("/objects", i), nullptr)));
  }
  for (const Placed& p : placed_) TRY_VOID(SetFields(p));
  // The file gives portrait values; a landscape screen shows its objects' landscape ones.
  for (int root : roots_) s_.world.ShowPlacementOf(*nodes_[static_cast<std::size_t>(root)].object);
  if (landscapeReference) s_.world.SetLandscapeReference(landscapeReference);
  return result;
}

Result<> FileLoad::DeclareAssets(const json& section, const std::string& ptr) {
  if (!section.is_object()) return WrongType(ptr, "an object", section);
  for (auto& [key, group] : section.items()) {
    const std::string gptr = At(ptr, key);
    if (key != "sprites" && key != "renderTextures")
      return Err(gptr, "unknown key " + Quote(key) + " (assets takes \"sprites\" and \"renderTextures\")");
    if (!group.is_object()) return WrongType(gptr, "an object of declarations by name", group);
    for (auto& [name, decl] : group.items()) {
      const std::string dptr = At(gptr, name);
      if (!decl.is_object()) return WrongType(dptr, "an object", decl);
      if (key == "renderTextures") {
        int size[2] = {0, 0};
        for (auto& [k, v] : decl.items()) {
          if (k != "width" && k != "height")
            return Err(At(dptr, k), "unknown key " + Quote(k) + " (width, height)");
          const int n = TRY(ToInt(v, At(dptr, k)));
          if (n < 1 || n > 16384) return Err(At(dptr, k), "size must be 1 to 16384 pixels");
          size[k == "height"] = n;
        }
        if (!size[0] || !size[1]) return Err(dptr, "a render texture needs \"width\" and \"height\"");
        s_.assets.DeclareRenderTexture(name, size[0], size[1]);
        continue;
      }
      SpriteDecl sprite;
      sprite.image = name;
      for (auto& [k, v] : decl.items()) {
        const std::string kptr = At(dptr, k);
        if (k == "image") {
          if (!v.is_string()) return WrongType(kptr, "an image name", v);
          sprite.image = v.get<std::string>();
        } else if (k == "rect") {
          if (!v.is_array() || v.size() != 4) return WrongType(kptr, "[x, y, width, height]", v);
          float r[4];
          for (std::size_t i = 0; i < 4; ++i) r[i] = TRY(ToFloat(v[i], At(kptr, i)));
          sprite.rect = {r[0], r[1], r[2], r[3]};
        } else if (k == "border") {
          if (!v.is_object()) return WrongType(kptr, "{left, right, top, bottom}", v);
          for (auto& [side, px] : v.items()) {
            float* dst = side == "left"     ? &sprite.left
                         : side == "right"  ? &sprite.right
                         : side == "top"    ? &sprite.top
                         : side == "bottom" ? &sprite.bottom
                                            : nullptr;
            if (!dst)
              return Err(At(kptr, side), "unknown side " + Quote(side) + " (left, right, top, bottom)");
            *dst = TRY(ToFloat(px, At(kptr, side)));
            if (*dst < 0) return Err(At(kptr, side), "a border cannot be negative");
          }
        } else {
          return Err(kptr, "unknown key " + Quote(k) + " (a sprite takes image, rect, border)");
        }
      }
      s_.assets.DeclareSprite(name, std::move(sprite));
    }
  }
  return {};
}

// ---- phase 1: objects and components ----

Result<int> FileLoad::CreateObject(const json& obj, const std::string& ptr, GameObject* parent) {
  if (!obj.is_object()) return WrongType(ptr, "an object", obj);
  for (auto& [key, value] : obj.items()) {
    if (key != "name" && key != "tag" && key != "active" && key != "rect" && key != "components" &&
        key != "children" && key != "landscape")
      return Err(At(ptr, key),
                 "unknown key " + Quote(key) +
                     " (an object takes name, tag, active, rect, components, landscape, children)");
  }
  const bool prefabRoot = IsPrefab() && !parent;
  std::string name;
  if (obj.contains("name")) {
    if (!obj["name"].is_string()) return WrongType(At(ptr, "name"), "a text", obj["name"]);
    name = obj["name"].get<std::string>();
    if (prefabRoot && name != prefabName_)
      return Err(At(ptr, "name"),
                 "the prefab root is named " + Quote(name) + " but the file is " + Quote(prefabName_));
  } else if (prefabRoot) {
    name = prefabName_;
  } else {
    return Err(ptr, "an object needs a \"name\"");
  }

  GameObject* o = prefabRoot ? s_.world.CreateTemplate(name) : s_.world.CreateObject(name, parent);
  if (!parent) s_.created.emplace_back(o);
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back({o, {}});

  if (obj.contains("tag")) {
    if (!obj["tag"].is_string()) return WrongType(At(ptr, "tag"), "a text", obj["tag"]);
    o->SetTag(obj["tag"].get<std::string>());
  }
  if (obj.contains("active")) {
    if (!obj["active"].is_boolean()) return WrongType(At(ptr, "active"), "true or false", obj["active"]);
    o->SetActive(obj["active"].get<bool>());
  }
  if (obj.contains("rect")) TRY_VOID(SetRect(*o, obj["rect"], At(ptr, "rect")));
  if (obj.contains("components")) {
    const json& list = obj["components"];
    const std::string lptr = At(ptr, "components");
    if (!list.is_array()) return WrongType(lptr, "an array of components", list);
    for (std::size_t i = 0; i < list.size(); ++i) TRY_VOID(AddComponent(*o, list[i], At(lptr, i)));
  }
  if (obj.contains("landscape")) TRY_VOID(SetLandscape(*o, obj["landscape"], At(ptr, "landscape")));
  if (obj.contains("children")) {
    const json& list = obj["children"];
    const std::string lptr = At(ptr, "children");
    if (!list.is_array()) return WrongType(lptr, "an array of objects", list);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const int child = TRY(CreateObject(list[i], At(lptr, i), o));
      nodes_[static_cast<std::size_t>(index)].children.push_back(child);
    }
  }
  return index;
}

Result<> FileLoad::SetRect(GameObject& o, const json& rect, const std::string& ptr) {
  if (!rect.is_object()) return WrongType(ptr, "an object", rect);
  RectTransform& t = o.rect();
  for (auto& [key, v] : rect.items()) {
    const std::string kptr = At(ptr, key);
    if (key == "z") {
      t.SetZ(TRY(ToFloat(v, kptr)));
      continue;
    }
    void (RectTransform::*set)(Vector2) = key == "anchorMin"          ? &RectTransform::SetAnchorMin
                                          : key == "anchorMax"        ? &RectTransform::SetAnchorMax
                                          : key == "anchoredPosition" ? &RectTransform::SetAnchoredPosition
                                          : key == "sizeDelta"        ? &RectTransform::SetSizeDelta
                                          : key == "pivot"            ? &RectTransform::SetPivot
                                                                      : nullptr;
    if (!set)
      return Err(kptr, "unknown key " + Quote(key) +
                           " (a rect takes anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot, z)");
    const Vector3 v3 = TRY(ToVector(v, 2, kptr));
    (t.*set)({v3.x, v3.y});
  }
  return {};
}

// The block holds the object's landscape values: {"rect": {...}, "fields": {TYPE: {FIELD: VALUE}}},
// with only placement fields; they are kept as the values of the orientation not shown.
Result<> FileLoad::SetLandscape(GameObject& o, const json& block, const std::string& ptr) {
  if (!block.is_object()) return WrongType(ptr, "an object", block);
  auto placement = std::make_unique<Placement>();
  for (auto& [key, value] : block.items()) {
    const std::string kptr = At(ptr, key);
    if (key == "rect") {
      if (!value.is_object()) return WrongType(kptr, "an object", value);
      static constexpr std::array<const char*, Placement::kRectKeys> kNames{
          "anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot"};
      for (auto& [rkey, v] : value.items()) {
        auto it = std::find(kNames.begin(), kNames.end(), std::string_view(rkey));
        if (it == kNames.end())
          return Err(At(kptr, rkey), "unknown key " + Quote(rkey) +
                                         " (a landscape rect takes anchorMin, anchorMax, anchoredPosition, "
                                         "sizeDelta, pivot)");
        const Vector3 v3 = TRY(ToVector(v, 2, At(kptr, rkey)));
        placement->rect[static_cast<std::size_t>(it - kNames.begin())] = Vector2{v3.x, v3.y};
      }
    } else if (key == "fields") {
      if (!value.is_object()) return WrongType(kptr, "an object of component types", value);
      for (auto& [typeName, fields] : value.items()) {
        const std::string tptr = At(kptr, typeName);
        // The first component of the type, as the swap finds it (World::SetScreenSize).
        const TypeDesc* registered = s_.world.registry().Find(typeName);
        Component* c = registered ? o.GetComponent(*registered) : nullptr;
        if (!c) return Err(tptr, "the object has no " + Quote(typeName) + " component to place");
        if (!fields.is_object()) return WrongType(tptr, "an object of fields by name", fields);
        const TypeDesc& type = *registered;
        void* owner = static_cast<void*>(c);
        for (auto& [fieldName, v] : fields.items()) {
          const FieldDesc* field = type.Field(fieldName);
          if (!field)
            return Err(At(tptr, fieldName), "unknown field " + Quote(fieldName) + " of " + type.name);
          if (!field->placement || !IsPlacementKind(field->type.kind))
            return Err(At(tptr, fieldName), Quote(fieldName) + " of " + type.name +
                                                " is not a placement field; the landscape layout changes "
                                                "only where and how large things are drawn");
          // Parsed as the field's own value, then the field is given back what it had.
          const PlacementValue before = ReadPlacementValue(*field, owner);
          TRY_VOID(SetValue(field->type, field->access(owner), v, At(tptr, fieldName)));
          const PlacementValue landscape = ReadPlacementValue(*field, owner);
          WritePlacementValue(*field, owner, before);
          placement->fields.push_back({&type, field, landscape});
        }
      }
    } else {
      return Err(kptr, "unknown key " + Quote(key) + " (a landscape block takes rect, fields)");
    }
  }
  o.SetPlacement(std::move(placement));
  return {};
}

Result<> FileLoad::AddComponent(GameObject& o, const json& entry, const std::string& ptr) {
  if (!entry.is_object()) return WrongType(ptr, "an object", entry);
  for (auto& [key, value] : entry.items())
    if (key != "type" && key != "enabled" && key != "fields")
      return Err(At(ptr, key), "unknown key " + Quote(key) + " (a component takes type, enabled, fields)");
  if (!entry.contains("type")) return Err(ptr, "a component needs a \"type\"");
  const TypeDesc* type = TRY(TypeNamed(entry["type"], At(ptr, "type")));
  if (!type->create)
    return Err(At(ptr, "type"), Quote(type->name) + " is an abstract type and cannot be placed");
  Component* c = o.AddComponent(*type);
  if (entry.contains("enabled")) {
    if (!entry["enabled"].is_boolean())
      return WrongType(At(ptr, "enabled"), "true or false", entry["enabled"]);
    c->SetEnabled(entry["enabled"].get<bool>());
  }
  static const json kNoFields = json::object();
  const json* fields = entry.contains("fields") ? &entry["fields"] : &kNoFields;
  if (!fields->is_object()) return WrongType(At(ptr, "fields"), "an object of fields by name", *fields);
  placed_.push_back({c, fields, ptr});
  return {};
}

Result<const TypeDesc*> FileLoad::TypeNamed(const json& v, const std::string& ptr) const {
  if (!v.is_string()) return WrongType(ptr, "a component type name", v);
  const std::string name = v.get<std::string>();
  const TypeDesc* type = s_.world.registry().Find(name);
  if (!type) return Err(ptr, "unknown component type " + Quote(name) + "; is it registered?");
  return type;
}

// ---- phase 2: field values ----

Result<> FileLoad::SetFields(const Placed& p) {
  const TypeDesc& type = p.component->type();
  return SetRecord(type.fields, type.name, static_cast<void*>(p.component), *p.fields, At(p.ptr, "fields"));
}

Result<> FileLoad::SetRecord(const std::vector<FieldDesc>& fields, const std::string& owner, void* dst,
                             const json& v, const std::string& ptr) {
  for (auto& [key, value] : v.items()) {
    const std::string& name = key;  // a structured binding cannot be captured before C++20 compilers catch up
    auto f = std::find_if(fields.begin(), fields.end(), [&](const FieldDesc& d) { return d.name == name; });
    if (f == fields.end()) return Err(At(ptr, key), "unknown field " + Quote(key) + " of " + owner);
    TRY_VOID(SetValue(f->type, f->access(dst), value, At(ptr, key)));
  }
  for (const FieldDesc& f : fields) {
    if (f.required && (!v.contains(f.name) || v[f.name].is_null()))
      return Err(ptr, "required field " + Quote(f.name) + " of " + owner + " is not set");
  }
  return {};
}

Result<> FileLoad::SetValue(const TypeRef& type, void* dst, const json& v, const std::string& ptr) {
  switch (type.kind) {
    case Kind::Bool:
      if (!v.is_boolean()) return WrongType(ptr, "true or false", v);
      *static_cast<bool*>(dst) = v.get<bool>();
      return {};
    case Kind::Int:
      *static_cast<int*>(dst) = TRY(ToInt(v, ptr));
      return {};
    case Kind::Float:
      *static_cast<float*>(dst) = TRY(ToFloat(v, ptr));
      return {};
    case Kind::String:
      if (!v.is_string()) return WrongType(ptr, "a text (null is only for fields that can hold no text)", v);
      *static_cast<std::string*>(dst) = v.get<std::string>();
      return {};
    case Kind::TextSlice:
      if (!v.is_string()) return WrongType(ptr, "a text", v);
      *static_cast<TextSlice*>(dst) = v.get<std::string>();
      return {};
    case Kind::OptString: {
      auto& s = *static_cast<std::optional<std::string>*>(dst);
      if (v.is_null())
        s.reset();
      else if (v.is_string())
        s = v.get<std::string>();
      else
        return WrongType(ptr, "a text or null", v);
      return {};
    }
    case Kind::Enum: {
      const EnumDesc& e = *type.enumDesc;
      if (!v.is_string()) return WrongType(ptr, ("a value name of " + e.name).c_str(), v);
      auto value = e.ValueOf(v.get<std::string>());
      if (!value) {
        std::string names;
        for (auto& [n, x] : e.values) names += (names.empty() ? "" : ", ") + n;
        return Err(
            ptr, "unknown enum value " + Quote(v.get<std::string>()) + " of " + e.name + " (" + names + ")");
      }
      e.set(dst, *value);
      return {};
    }
    case Kind::Vector2: {
      const Vector3 v3 = TRY(ToVector(v, 2, ptr));
      *static_cast<Vector2*>(dst) = {v3.x, v3.y};
      return {};
    }
    case Kind::Vector3:
      *static_cast<Vector3*>(dst) = TRY(ToVector(v, 3, ptr));
      return {};
    case Kind::Color:
      *static_cast<Color*>(dst) = TRY(ToColor(v, ptr));
      return {};
    case Kind::ObjectRef:
      *static_cast<RefBase*>(dst) = RefBase(TRY(ObjectRef(v, ptr)));
      return {};
    case Kind::ComponentRef:
      *static_cast<RefBase*>(dst) = RefBase(TRY(ComponentRef(v, *type.target, ptr)));
      return {};
    case Kind::Sprite:
    case Kind::Texture:
    case Kind::RenderTexture:
    case Kind::AudioClip: {
      if (!v.is_null() && !v.is_string()) return WrongType(ptr, "an asset name or null", v);
      const std::string name = v.is_null() ? std::string() : v.get<std::string>();
      auto fail = [&](const Error& e) { return Err(ptr, "unknown asset " + Quote(name) + ": " + e.message); };
      if (type.kind == Kind::Sprite) {
        auto& slot = *static_cast<std::shared_ptr<Sprite>*>(dst);
        if (v.is_null())
          slot.reset();
        else if (auto a = s_.assets.LoadSprite(name))
          slot = *a;
        else
          return fail(a.error());
      } else if (type.kind == Kind::Texture) {
        auto& slot = *static_cast<std::shared_ptr<Texture2D>*>(dst);
        if (v.is_null())
          slot.reset();
        else if (auto a = s_.assets.LoadTexture(name))
          slot = *a;
        else
          return fail(a.error());
      } else if (type.kind == Kind::RenderTexture) {
        auto& slot = *static_cast<std::shared_ptr<RenderTexture>*>(dst);
        if (v.is_null())
          slot.reset();
        else if (auto a = s_.assets.LoadRenderTexture(name))
          slot = *a;
        else
          return fail(a.error());
      } else {
        auto& slot = *static_cast<std::shared_ptr<AudioClip>*>(dst);
        if (v.is_null())
          slot.reset();
        else if (auto a = s_.assets.LoadClip(name))
          slot = *a;
        else
          return fail(a.error());
      }
      return {};
    }
    case Kind::List: {
      if (!v.is_array()) return WrongType(ptr, "an array", v);
      const ListDesc& list = *type.list;
      list.resize(dst, v.size());
      for (std::size_t i = 0; i < v.size(); ++i)
        TRY_VOID(SetValue(list.element, list.at(dst, i), v[i], At(ptr, i)));
      return {};
    }
    case Kind::Record:
      if (!v.is_object()) return WrongType(ptr, ("an object of " + type.record->name + " fields").c_str(), v);
      return SetRecord(type.record->fields, type.record->name, dst, v, ptr);
    case Kind::Event:
      return SetEvent(*static_cast<Event*>(dst), v, ptr);
  }
  return Err(ptr, "field of a kind the loader does not know");
}

Result<> FileLoad::SetEvent(Event& event, const json& v, const std::string& ptr) {
  if (!v.is_array()) return WrongType(ptr, "an array of calls", v);
  std::vector<BoundCall> calls;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const json& c = v[i];
    const std::string cptr = At(ptr, i);
    if (!c.is_object()) return WrongType(cptr, "a call {target, component, operation, arg}", c);
    for (auto& [key, value] : c.items())
      if (key != "target" && key != "component" && key != "operation" && key != "arg")
        return Err(At(cptr, key),
                   "unknown key " + Quote(key) + " (a call takes target, component, operation, arg)");
    for (const char* key : {"target", "component", "operation"})
      if (!c.contains(key)) return Err(cptr, std::string("a call needs \"") + key + "\"");
    GameObject* target = TRY(FindPath(c["target"], At(cptr, "target")));
    const TypeDesc* type = TRY(TypeNamed(c["component"], At(cptr, "component")));
    if (!target->GetComponent(*type))
      return Err(At(cptr, "component"),
                 "object " + Quote(target->Path()) + " has no " + type->name + " component");
    if (!c["operation"].is_string())
      return WrongType(At(cptr, "operation"), "an operation name", c["operation"]);
    const std::string opName = c["operation"].get<std::string>();
    const OperationDesc* op = type->Operation(opName);
    if (!op) return Err(At(cptr, "operation"), "unknown operation " + Quote(opName) + " of " + type->name);
    static const json kNone;
    BoundCall call;
    call.target = target;
    call.component = type->name;
    call.operation = op->name;
    call.arg = TRY(ParseArgument(*op, c.contains("arg") ? c["arg"] : kNone, At(cptr, "arg")));
    calls.push_back(std::move(call));
  }
  event.calls = std::move(calls);
  return {};
}

Result<Argument> FileLoad::ParseArgument(const OperationDesc& op, const json& v, const std::string& ptr) {
  Argument a;
  std::string key;
  if (!v.is_null()) {
    if (!v.is_object() || v.size() != 1)
      return WrongType(
          ptr, "one of {\"bool\"}, {\"int\"}, {\"float\"}, {\"string\"}, {\"object\"}, {\"component\"}", v);
    key = v.begin().key();
    a.kind = key == "bool"        ? ArgKind::Bool
             : key == "int"       ? ArgKind::Int
             : key == "float"     ? ArgKind::Float
             : key == "string"    ? ArgKind::String
             : key == "object"    ? ArgKind::Object
             : key == "component" ? ArgKind::Component
                                  : ArgKind::None;
    if (a.kind == ArgKind::None)
      return Err(At(ptr, key),
                 "unknown argument kind " + Quote(key) + " (bool, int, float, string, object, component)");
  }
  if (a.kind != op.arg) {
    return Err(ptr, "operation " + op.name + " takes " + ArgKindName(op.arg) + " argument, got " +
                        (a.kind == ArgKind::None ? std::string("none") : ArgKindName(a.kind)));
  }
  if (a.kind == ArgKind::None) return a;
  const json& x = v.begin().value();
  const std::string xptr = At(ptr, key);
  switch (a.kind) {
    case ArgKind::Bool:
      if (!x.is_boolean()) return WrongType(xptr, "true or false", x);
      a.b = x.get<bool>();
      break;
    case ArgKind::Int:
      a.i = TRY(ToInt(x, xptr));
      break;
    case ArgKind::Float:
      a.f = TRY(ToFloat(x, xptr));
      break;
    case ArgKind::String:
      if (!x.is_string()) return WrongType(xptr, "a text", x);
      a.s = x.get<std::string>();
      break;
    case ArgKind::Object:
      a.ref = RefBase(TRY(ObjectRef(x, xptr)));
      break;
    case ArgKind::Component:
      a.ref = RefBase(TRY(ComponentRef(x, *op.argTarget, xptr)));
      break;
    case ArgKind::None:
      break;
  }
  return a;
}

// ---- scalars ----

Result<int> FileLoad::ToInt(const json& v, const std::string& ptr) const {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT_MAX))
      return Err(ptr, std::to_string(u) + " does not fit a 32-bit int");
    return static_cast<int>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i < INT_MIN || i > INT_MAX) return Err(ptr, std::to_string(i) + " does not fit a 32-bit int");
    return static_cast<int>(i);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) return Err(ptr, v.dump() + " is not a whole number");
    if (d < INT_MIN || d > INT_MAX) return Err(ptr, v.dump() + " does not fit a 32-bit int");
    return static_cast<int>(d);
  }
  return WrongType(ptr, "a whole number", v);
}

Result<float> FileLoad::ToFloat(const json& v, const std::string& ptr) const {
  if (!v.is_number()) return WrongType(ptr, "a number", v);
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return Err(ptr, v.dump() + " is out of range for a float");
  return static_cast<float>(d);
}

Result<Vector3> FileLoad::ToVector(const json& v, std::size_t n, const std::string& ptr) const {
  if (!v.is_array() || v.size() != n) return WrongType(ptr, n == 2 ? "[x, y]" : "[x, y, z]", v);
  float c[3] = {0, 0, 0};
  for (std::size_t i = 0; i < n; ++i) c[i] = TRY(ToFloat(v[i], At(ptr, i)));
  return Vector3{c[0], c[1], c[2]};
}

Result<Color> FileLoad::ToColor(const json& v, const std::string& ptr) const {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      std::optional<float> c[4] = {HexByte(s.substr(1, 2)), HexByte(s.substr(3, 2)), HexByte(s.substr(5, 2)),
                                   s.size() == 9 ? HexByte(s.substr(7, 2)) : std::optional<float>(1.0f)};
      if (c[0] && c[1] && c[2] && c[3]) return Color{*c[0], *c[1], *c[2], *c[3]};
    }
    return Err(ptr, Quote(s) + " is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")");
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4))
    return WrongType(ptr, "[r, g, b, a] or \"#RRGGBB\"", v);
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < v.size(); ++i) c[i] = TRY(ToFloat(v[i], At(ptr, i)));
  return Color{c[0], c[1], c[2], c[3]};
}

// ---- references ----

Result<GameObject*> FileLoad::FindPath(const json& v, const std::string& ptr) const {
  if (!v.is_string()) return WrongType(ptr, "an object path", v);
  const std::string path = v.get<std::string>();
  if (path.empty()) return Err(ptr, "empty object path");
  std::string_view rest = path;
  if (rest.front() == '/') rest.remove_prefix(1);
  const std::vector<int>* level = &roots_;
  const Node* node = nullptr;
  while (true) {
    const auto slash = rest.find('/');
    const auto [name, index] = SplitSegment(rest.substr(0, slash));
    std::vector<const Node*> named;
    for (int i : *level)
      if (nodes_[static_cast<std::size_t>(i)].object->name() == name)
        named.push_back(&nodes_[static_cast<std::size_t>(i)]);
    if (!index && named.size() > 1) {
      return Err(ptr, "path " + Quote(path) + " is ambiguous: " + std::to_string(named.size()) +
                          " siblings are named " + Quote(name) + "; add [0] to [" +
                          std::to_string(named.size() - 1) + "]");
    }
    const std::size_t pick = static_cast<std::size_t>(index.value_or(0));
    if (pick >= named.size()) return Err(ptr, "no object at path " + Quote(path));
    node = named[pick];
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
    level = &node->children;
  }
  return node->object;
}

Result<GameObject*> FileLoad::ObjectRef(const json& v, const std::string& ptr) {
  if (v.is_null()) return nullptr;
  if (v.is_string()) return FindPath(v, ptr);
  if (v.is_object() && v.size() == 1 && v.contains("prefab")) {
    if (!v["prefab"].is_string()) return WrongType(At(ptr, "prefab"), "a prefab name", v["prefab"]);
    return s_.Prefab(v["prefab"].get<std::string>(), Where(At(ptr, "prefab")));
  }
  return WrongType(ptr, "an object path, {\"prefab\": name} or null", v);
}

Result<Component*> FileLoad::ComponentRef(const json& v, const RefTarget& target, const std::string& ptr) {
  if (v.is_null()) return nullptr;
  if (!v.is_object()) return WrongType(ptr, "{\"path\": ..., \"type\": ...} or null", v);
  for (auto& [key, value] : v.items())
    if (key != "path" && key != "prefab" && key != "type")
      return Err(At(ptr, key),
                 "unknown key " + Quote(key) + " (a component reference takes path or prefab, and type)");
  if (v.contains("path") == v.contains("prefab"))
    return Err(ptr, "a component reference needs \"path\" or \"prefab\"");
  GameObject* object = nullptr;
  if (v.contains("path")) {
    object = TRY(FindPath(v["path"], At(ptr, "path")));
  } else {
    if (!v["prefab"].is_string()) return WrongType(At(ptr, "prefab"), "a prefab name", v["prefab"]);
    object = TRY(s_.Prefab(v["prefab"].get<std::string>(), Where(At(ptr, "prefab"))));
  }
  const TypeDesc* type = v.contains("type") ? TRY(TypeNamed(v["type"], At(ptr, "type"))) : nullptr;
  for (auto& c : object->components()) {
    if (type ? !type->isA(c.get()) : !target.isA(c.get())) continue;
    if (!target.isA(c.get()))
      return Err(At(ptr, "type"), "wrong value type: a " + type->name + " is not a " + target.name +
                                      ", which this field holds");
    return c.get();
  }
  return Err(
      ptr, "object " + Quote(object->Path()) + " has no " + (type ? type->name : target.name) + " component");
}

Result<> Load(Session& session, const fs::path& file, std::future<Result<json>>* ahead) {
  auto doc = TRY(ahead && ahead->valid() ? ahead->get() : ReadJson(file));
  FileLoad load(session, file.string(), "");
  TRY_VOID(load.Run(doc));
  return {};
}

Result<> LoadScene(World& world, Assets& assets, const fs::path& file, std::future<Result<json>>* ahead) {
  Session session{world, assets, {}, 0};
  world.BeginSceneBuild();
  Result<> loaded;
  try {
    loaded = Load(session, file, ahead);
  } catch (const std::exception& e) {
    loaded = Fail("scene: " + file.string() + ": loading failed: " + e.what());
  }
  if (!loaded) session.Rollback();
  world.EndSceneBuild();
  if (loaded) world.SetSceneName(file.stem().string());
  return loaded;
}

}  // namespace

Result<> LoadScene(World& world, Assets& assets, const fs::path& file) {
  return LoadScene(world, assets, file, nullptr);
}

struct SceneReadAhead::Parse {
  std::future<Result<json>> result;
};

SceneReadAhead::SceneReadAhead(fs::path file) : file_(std::move(file)), parse_(std::make_unique<Parse>()) {
  parse_->result = std::async(std::launch::async, [file = file_] { return ReadJson(file); });
}

SceneReadAhead::~SceneReadAhead() = default;

Result<> LoadScene(World& world, Assets& assets, SceneReadAhead& ahead) {
  return LoadScene(world, assets, ahead.file_, &ahead.parse_->result);
}

Result<GameObject*> LoadPrefab(World& world, Assets& assets, std::string_view name) {
  Session session{world, assets, {}, 0};
  Result<GameObject*> loaded;
  try {
    loaded = session.Prefab(name, "scene: ");
  } catch (const std::exception& e) {
    loaded = Fail("scene: prefab " + Quote(name) + ": loading failed: " + e.what());
  }
  if (!loaded) session.Rollback();
  return loaded;
}

World::SceneLoader MakeSceneLoader(Assets& assets) {
  return [&assets](World& world, const std::string& name) -> Result<> {
    if (!IsPlainName(name))
      return Fail("scene: cannot load " + Quote(name) + ": a scene name is a plain file name");
    const fs::path file = assets.settings().scenes / (name + ".json");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
      return Fail("scene: no scene named " + Quote(name) + " (no file '" + file.string() + "')");
    return LoadScene(world, assets, file);
  };
}

}  // namespace engine
