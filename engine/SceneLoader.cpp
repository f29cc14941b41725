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
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>

#include "engine/Event.h"
#include "engine/JsonTree.h"
#include "engine/Log.h"
#include "engine/Placement.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Nesting limit handed to JsonTree::Parse. It also bounds the recursion here, since
// CollectPrefabNames, CreateObject and SetValue go one call deeper as the values nest.
constexpr int kMaxJsonDepth = 200;
// How many prefab files may be in the middle of loading at once, one referring to the next. With
// 16 in progress, a reference that needs a 17th file fails.
constexpr int kMaxPrefabChain = 16;
// 32 * 1,048,576 = 33,554,432 bytes. A file of exactly this size is still read, because the check
// is for larger.
constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

std::string Quote(std::string_view s) { return std::string("'").append(s).append("'"); }

// "a string", "an array of 2 values", "null", ...
std::string Described(JsonValue v) {
  if (v.IsNull()) return "null";
  if (v.IsArray()) return "an array of " + std::to_string(v.size()) + (v.size() == 1 ? " value" : " values");
  if (v.IsObject()) return "an object";
  if (v.IsBool()) return "a boolean";
  if (v.IsNumber()) return "a number";
  return "a string";
}

// The phrases carry their own article to fit "takes a bool argument". None gives "no" for "takes
// no argument", so ParseArgument has to write "none" itself where it reports what it got. The
// switch has no default, and the return after it covers a value outside the enumerators.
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
  // The lambda takes unsigned char because std::isalnum is undefined for negative values, which a
  // plain char can hold for bytes above 127. Slashes, backslashes and colons fail the test, and
  // ".." is already refused for its leading dot.
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ';
  });
}

// Runs on the main thread and on the read-ahead thread, so it must keep to locals and touch no
// World or Assets. The size is checked before the buffer is allocated, so an oversized file costs
// no memory.
Result<JsonTree> ReadJson(const fs::path& file) {
  const std::string where = "scene: " + file.string() + ": ";
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return Fail(where + "cannot read the file (" + ec.message() + "); check the path");
  if (size > kMaxFileBytes) return Fail(where + "larger than 32 MiB; is this really a scene file?");
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Covers a failed open as well as a failed read: reading from an unopened stream sets the fail
  // bit. A file that shrank after its size was taken ends early and is reported here too.
  if (!in) return Fail(where + "cannot read the file; check its permissions");
  auto tree = JsonTree::Parse(text, kMaxJsonDepth);
  if (!tree) return Fail(where + "invalid JSON: " + tree.error().message);
  return tree;
}

// "name[2]" -> ("name", 2); without a valid index -> (segment, none).
std::pair<std::string_view, std::optional<int>> SplitSegment(std::string_view segment) {
  // For "name[2]" the bracket is at 4 and the size is 7, so the digits are the 7 - 4 - 2 = 1
  // character from position 5. "[2]" has no name before the bracket and "a[]" has no digits; both
  // come back whole, to be matched as ordinary names.
  if (segment.size() < 3 || segment.back() != ']') return {segment, std::nullopt};
  const auto open = segment.rfind('[');
  if (open == std::string_view::npos || open == 0 || open + 2 >= segment.size())
    return {segment, std::nullopt};
  const std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
  // At most six digits, so the value is 999999 or less and std::stoi can neither overflow nor
  // throw. Letting digits alone through also rules out signs and spaces.
  if (digits.size() > 6 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {segment, std::nullopt};
  return {segment.substr(0, open), std::stoi(std::string(digits))};
}

// Maps two hex digits to 0..1: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502. The length
// is not checked, so the caller must pass exactly two characters to stay in that range.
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

// Prefab files by name, parsed on the read-ahead thread.
using PrefabTrees = std::map<std::string, Result<JsonTree>, std::less<>>;

// Adds the names of the prefabs that `v` refers to ({"prefab": NAME} anywhere in it).
void CollectPrefabNames(JsonValue v, std::vector<std::string>& names) {
  // Goes by the key alone, without knowing field types, so it may gather names the loader will not
  // ask for. Duplicates are kept as well; ReadPrefabs drops them. Names that are not plain are
  // left out here because they become file paths there.
  if (v.IsObject()) {
    if (auto name = v.Find("prefab"); name && name->IsString() && IsPlainName(name->Text()))
      names.emplace_back(name->Text());
  }
  for (JsonValue child : v) CollectPrefabNames(child, names);
}

// The prefab files of `names` in `folder`, and those they refer to in turn.
PrefabTrees ReadPrefabs(const fs::path& folder, std::vector<std::string> names) {
  // Bounds how much is read ahead, counting files that failed to parse. Prefabs beyond it are not
  // lost: Take finds no entry for them and Session::Prefab reads the file.
  constexpr std::size_t kMostPrefabs = 256;
  PrefabTrees trees;
  while (!names.empty() && trees.size() < kMostPrefabs) {
    // Names are taken from the back, so what was added last is read first, and the prefabs a file
    // refers to come before the names that were already waiting.
    const std::string name = std::move(names.back());
    names.pop_back();
    // Besides skipping duplicates, this ends cycles: when A refers to B and B to A, the second A
    // is already in the map.
    if (trees.contains(name)) continue;
    const fs::path path = folder / (name + ".json");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    // A failed parse is stored too, so that the loader reports that error without reading the file
    // again. A missing file was skipped above and is left for Session::Prefab to report.
    auto tree = trees.emplace(name, ReadJson(path)).first;
    if (tree->second) CollectPrefabNames(tree->second->root(), names);
  }
  return trees;
}

// The prefabs one read-ahead parsed, each taken once by the loads that use it (main thread).
class PrefabsAhead {
 public:
  // The folder the names were looked up in. Take compares it with the folder the loader would use,
  // because the same name in another folder is another prefab.
  fs::path folder;
  std::future<PrefabTrees> pending;

  // The parse of prefab `name` made ahead, if there is one and it was read from `from`.
  std::optional<Result<JsonTree>> Take(std::string_view name, const fs::path& from) {
    // Compares the text of the paths, so two spellings of one folder count as different. That
    // costs just the benefit of the read-ahead, as the caller then reads the file itself.
    if (from.native() != folder.native()) return std::nullopt;
    // The first call that gets here waits until the thread has finished the whole set of prefabs,
    // not just this one. get() leaves the future invalid, so later calls go straight to trees_.
    if (pending.valid()) trees_ = pending.get();
    auto it = trees_.find(name);
    if (it == trees_.end()) return std::nullopt;
    // The tree is moved out, so its entry must go as well; a leftover would hand an emptied tree
    // to the next request. A second request for the name gets nothing and leads to a fresh read.
    Result<JsonTree> tree = std::move(it->second);
    trees_.erase(it);
    return tree;
  }

 private:
  PrefabTrees trees_;
};

// What one LoadScene or LoadPrefab call created, so that a failure can take it all back.
struct Session {
  // The session is shared by the FileLoad of the outer file and those of the prefabs it pulls in,
  // so what a nested prefab created is undone along with the rest. World and Assets are borrowed
  // and must outlive it.
  World& world;
  Assets& assets;
  std::vector<Ref<GameObject>> created;  // roots and templates
  // Prefab files being loaded right now, one inside another. It is not a total: it falls again as
  // each one finishes.
  int prefabChain = 0;
  // Null when nothing was read ahead; the prefabs are then read from disk as they are needed.
  PrefabsAhead* ahead = nullptr;

  // Goes from newest to oldest, so that nested templates made during phase 2 go before the objects
  // whose fields asked for them. The refs are tested because an object may already be gone.
  // Children are not listed in `created`, so they depend on the destruction of their root.
  void Rollback() {
    for (auto it = created.rbegin(); it != created.rend(); ++it)
      if (GameObject* o = it->get()) world.DestroyImmediate(o);
    created.clear();
  }
  // `where` starts the messages of errors at the reference ("scene: FILE: POINTER: ").
  Result<GameObject*> Prefab(std::string_view name, const std::string& where);
};

// The place of a fault: a value of the file, or a key that an object of it lacks.
struct Spot {
  Spot(JsonValue v) : value(v) {}  // NOLINT: every value is its own place
  // `absent` is kept as a view, so the text must outlive the Spot. The callers pass string
  // literals.
  Spot(JsonValue object, std::string_view absent) : value(object), absentKey(absent) {}
  JsonValue value;
  std::string_view absentKey;
};

// Loads one file and is used for one Run. Phase 1 fills nodes_, roots_ and placed_, and phase 2
// reads them to resolve paths and set fields. Paths reach objects of this file alone; a reference
// to a prefab goes through the session, which starts another FileLoad with its own tables.
class FileLoad {
 public:
  FileLoad(Session& session, std::string file, std::string prefabName)
      : s_(session), file_(std::move(file)), prefabName_(std::move(prefabName)) {}

  // A scene file's objects, or a prefab file's template (returned).
  Result<GameObject*> Run(const JsonTree& doc);

 private:
  // One created object, with its children as indices into nodes_. Indices stay valid while the
  // vector grows, where pointers to nodes would not.
  struct Node {
    GameObject* object;
    std::vector<int> children;
  };
  // A component waiting for phase 2. The entry refers into the parsed document, so the JsonTree
  // given to Run has to live until Run returns.
  struct Placed {
    Component* component;
    JsonValue entry;  // the component's entry, whose "fields" may be left out
  };

  // Builds the prefix of an error message. A missing key is appended to the place of its object,
  // so an entry at /objects/0/components/1 without "fields" is reported at
  // /objects/0/components/1/fields. The document root has an empty pointer and is shown as "/".
  std::string Where(const Spot& at) const {
    std::string ptr = at.value.Pointer();
    if (!at.absentKey.empty()) ptr.append("/").append(at.absentKey);
    return "scene: " + file_ + ": " + (ptr.empty() ? std::string("/") : ptr) + ": ";
  }
  tl::unexpected<Error> Err(const Spot& at, const std::string& cause) const {
    return Fail(Where(at) + cause);
  }
  tl::unexpected<Error> WrongType(JsonValue v, const char* expected) const {
    return Err(v, std::string("wrong value type: expected ") + expected + ", got " + Described(v));
  }
  // An empty prefab name marks a scene file. Session::Prefab cannot pass an empty one, because
  // IsPlainName refuses it.
  bool IsPrefab() const { return !prefabName_.empty(); }

  Result<> DeclareAssets(JsonValue section);
  Result<int> CreateObject(JsonValue obj, GameObject* parent);
  Result<> SetRect(GameObject& o, JsonValue rect);
  Result<> SetLandscape(GameObject& o, JsonValue block);
  Result<> AddComponent(GameObject& o, JsonValue entry);
  Result<> SetFields(const Placed& placed);
  // `v` is the record's object, or none where its key is left out (`at`).
  Result<> SetRecord(const std::vector<FieldDesc>& fields, const std::string& owner, void* dst,
                     std::optional<JsonValue> v, const Spot& at);
  Result<> SetValue(const TypeRef& type, void* dst, JsonValue v);
  Result<> SetEvent(Event& event, JsonValue v);
  // `v` is the call's "arg", or none where it is left out (`at`).
  Result<Argument> ParseArgument(const OperationDesc& op, std::optional<JsonValue> v, const Spot& at);

  Result<int> ToInt(JsonValue v) const;
  Result<float> ToFloat(JsonValue v) const;
  Result<Vector3> ToVector(JsonValue v, std::size_t n) const;
  Result<Color> ToColor(JsonValue v) const;

  Result<GameObject*> FindPath(JsonValue v) const;
  Result<GameObject*> ObjectRef(JsonValue v);
  Result<GameObject*> PrefabRef(JsonValue name);
  Result<Component*> ComponentRef(JsonValue v, const RefTarget& target);
  Result<const TypeDesc*> TypeNamed(JsonValue v) const;

  Session& s_;
  std::string file_;
  std::string prefabName_;
  // In creation order, with a parent before its children, which puts a prefab's root at index 0.
  std::vector<Node> nodes_;
  // Indices of the parentless objects in file order, where FindPath starts. A prefab file has
  // exactly one.
  std::vector<int> roots_;
  std::vector<Placed> placed_;
};

Result<GameObject*> Session::Prefab(std::string_view name, const std::string& where) {
  auto fail = [&](const std::string& cause) { return Fail(where + cause); };
  // The name comes from file data or from the caller and is about to become part of a path, so it
  // is checked before anything else.
  if (!IsPlainName(name)) return fail("prefab name " + Quote(name) + " is not a plain file name");
  // A prefab whose template exists is not read again; its references share that template. The
  // template is created in phase 1, before the file's own references are resolved, so a prefab
  // that names itself is answered here instead of loading itself again.
  if (GameObject* t = world.FindTemplate(name)) return t;
  const fs::path path = assets.settings().prefabs / (std::string(name) + ".json");
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    return fail("unknown prefab " + Quote(name) + " (no file '" + path.string() + "')");
  if (prefabChain >= kMaxPrefabChain)
    return fail("prefab " + Quote(name) + " is nested more than " + std::to_string(kMaxPrefabChain) +
                " prefabs deep");
  // What was read ahead may be a failure; the TRY below then returns that error just as it would
  // for a direct read.
  std::optional<Result<JsonTree>> read = ahead ? ahead->Take(name, assets.settings().prefabs) : std::nullopt;
  // Declared before the FileLoad because that keeps values pointing into this document.
  const JsonTree doc = TRY(read ? std::move(*read) : ReadJson(path));
  ++prefabChain;
  FileLoad load(*this, path.string(), std::string(name));
  // The result is held rather than unwrapped with TRY, so that the chain count goes down again
  // after a failed load too.
  auto root = load.Run(doc);
  --prefabChain;
  return root;
}

Result<GameObject*> FileLoad::Run(const JsonTree& tree) {
  const JsonValue doc = tree.root();
  if (!doc.IsObject()) return WrongType(doc, "an object at the top");
  const char* body = IsPrefab() ? "root" : "objects";
  for (JsonValue member : doc) {
    const std::string_view key = member.Key();
    // Whether the screen has a landscape layout is a matter for the scene, so a prefab file that
    // carries "landscapeReference" is refused as having an unknown key.
    if (key != "assets" && key != body && (IsPrefab() || key != "landscapeReference"))
      return Err(member, "unknown key " + Quote(key) + " (the file takes \"assets\"" +
                             (IsPrefab() ? "" : ", \"landscapeReference\"") + " and \"" + body + "\")");
  }
  std::optional<Vector2> landscapeReference;
  if (auto reference = doc.Find("landscapeReference")) {
    const Vector3 r = TRY(ToVector(*reference, 2));
    // [1920, 1080] passes; [1080, 1920] and the square [1000, 1000] do not. The pair is held back
    // and given to the world at the end, so a load that fails on the way leaves the world's
    // reference as it was.
    if (r.x < 1 || r.y < 1 || r.x <= r.y)
      return Err(*reference, "a landscape reference is wider than tall, each side at least 1");
    landscapeReference = Vector2{r.x, r.y};
  }
  const std::optional<JsonValue> objects = doc.Find(body);
  if (!objects) return Err(doc, std::string("the file needs \"") + body + "\"");
  // Declarations come before the objects because phase 2 looks up sprites and render textures by
  // these names.
  if (auto assets = doc.Find("assets")) TRY_VOID(DeclareAssets(*assets));

  GameObject* result = nullptr;
  if (IsPrefab()) {
    roots_.push_back(TRY(CreateObject(*objects, nullptr)));
    // CreateObject stores an object before it descends to the children, so the first node is the
    // root.
    result = nodes_.front().object;
  } else {
    if (!objects->IsArray()) return WrongType(*objects, "an array of objects");
    for (JsonValue object : *objects) roots_.push_back(TRY(CreateObject(object, nullptr)));
  }
  // Phase 2 starts once the whole file has objects and components, so a field may point to
  // something further down in the file. Loading a prefab from here uses another FileLoad and
  // cannot grow placed_ during this loop.
  for (const Placed& p : placed_) TRY_VOID(SetFields(p));
  // The file gives portrait values; a landscape screen shows its objects' landscape ones.
  for (int root : roots_) s_.world.ShowPlacementOf(*nodes_[static_cast<std::size_t>(root)].object);
  // Set after the fields and placements, when nothing that can return an error is left.
  if (landscapeReference) s_.world.SetLandscapeReference(landscapeReference);
  return result;
}

Result<> FileLoad::DeclareAssets(JsonValue section) {
  if (!section.IsObject()) return WrongType(section, "an object");
  for (JsonValue group : section) {
    const std::string_view key = group.Key();
    if (key != "sprites" && key != "renderTextures")
      return Err(group, "unknown key " + Quote(key) + " (assets takes \"sprites\" and \"renderTextures\")");
    if (!group.IsObject()) return WrongType(group, "an object of declarations by name");
    for (JsonValue decl : group) {
      const std::string name(decl.Key());
      if (!decl.IsObject()) return WrongType(decl, "an object");
      if (key == "renderTextures") {
        // Zero means "not given yet". As a given size is at least 1, the check after the loop can
        // tell a missing key from a value.
        int size[2] = {0, 0};
        for (JsonValue v : decl) {
          const std::string_view k = v.Key();
          if (k != "width" && k != "height") return Err(v, "unknown key " + Quote(k) + " (width, height)");
          const int n = TRY(ToInt(v));
          if (n < 1 || n > 16384) return Err(v, "size must be 1 to 16384 pixels");
          // The comparison serves as the index: false is 0 for width, true is 1 for height. The
          // key check above leaves no other case.
          size[k == "height"] = n;
        }
        if (!size[0] || !size[1]) return Err(decl, "a render texture needs \"width\" and \"height\"");
        s_.assets.DeclareRenderTexture(name, size[0], size[1]);
        continue;
      }
      SpriteDecl sprite;
      // A sprite without "image" uses its own name as the image name; an "image" key replaces it
      // below.
      sprite.image = name;
      for (JsonValue v : decl) {
        const std::string_view k = v.Key();
        if (k == "image") {
          if (!v.IsString()) return WrongType(v, "an image name");
          sprite.image = v.Text();
        } else if (k == "rect") {
          if (!v.IsArray() || v.size() != 4) return WrongType(v, "[x, y, width, height]");
          float r[4];
          for (std::size_t i = 0; i < 4; ++i) r[i] = TRY(ToFloat(v[i]));
          sprite.rect = {r[0], r[1], r[2], r[3]};
        } else if (k == "border") {
          if (!v.IsObject()) return WrongType(v, "{left, right, top, bottom}");
          for (JsonValue px : v) {
            const std::string_view side = px.Key();
            // Null marks a side that is not known. The number is stored before its sign is
            // checked, which has no effect outside: an error returns before the sprite is
            // declared.
            float* dst = side == "left"     ? &sprite.left
                         : side == "right"  ? &sprite.right
                         : side == "top"    ? &sprite.top
                         : side == "bottom" ? &sprite.bottom
                                            : nullptr;
            if (!dst) return Err(px, "unknown side " + Quote(side) + " (left, right, top, bottom)");
            *dst = TRY(ToFloat(px));
            if (*dst < 0) return Err(px, "a border cannot be negative");
          }
        } else {
          return Err(v, "unknown key " + Quote(k) + " (a sprite takes image, rect, border)");
        }
      }
      s_.assets.DeclareSprite(name, std::move(sprite));
    }
  }
  return {};
}

// ---- phase 1: objects and components ----

Result<int> FileLoad::CreateObject(JsonValue obj, GameObject* parent) {
  // Makes one object and then, depth first, its children; returns the object's index in nodes_.
  // Field values are not looked at here, but a bad shape or an unknown key already stops the load
  // in this phase.
  if (!obj.IsObject()) return WrongType(obj, "an object");
  for (JsonValue member : obj) {
    const std::string_view key = member.Key();
    if (key != "name" && key != "tag" && key != "active" && key != "rect" && key != "components" &&
        key != "children" && key != "landscape")
      return Err(member, "unknown key " + Quote(key) +
                             " (an object takes name, tag, active, rect, components, landscape, children)");
  }
  // Only the top object of a prefab file becomes a template. Its children are made with
  // CreateObject under their parent, as in a scene.
  const bool prefabRoot = IsPrefab() && !parent;
  std::string name;
  if (auto given = obj.Find("name")) {
    if (!given->IsString()) return WrongType(*given, "a text");
    name = given->Text();
    // Templates are looked up by the name of their file, so a root with another name would not be
    // found under the name that references use. Leaving the name out gives it the file's name.
    if (prefabRoot && name != prefabName_)
      return Err(*given,
                 "the prefab root is named " + Quote(name) + " but the file is " + Quote(prefabName_));
  } else if (prefabRoot) {
    name = prefabName_;
  } else {
    return Err(obj, "an object needs a \"name\"");
  }

  GameObject* o =
      prefabRoot ? s_.world.CreateTemplate(std::move(name)) : s_.world.CreateObject(std::move(name), parent);
  // Recorded at once, before anything below can fail, so that Rollback also finds an object that
  // is half built.
  if (!parent) s_.created.emplace_back(o);
  // The index is kept instead of a reference to the node, because creating children grows nodes_
  // and may move its elements.
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back({o, {}});

  if (auto tag = obj.Find("tag")) {
    if (!tag->IsString()) return WrongType(*tag, "a text");
    o->SetTag(std::string(tag->Text()));
  }
  if (auto active = obj.Find("active")) {
    if (!active->IsBool()) return WrongType(*active, "true or false");
    o->SetActive(active->Bool());
  }
  if (auto rect = obj.Find("rect")) TRY_VOID(SetRect(*o, *rect));
  if (auto list = obj.Find("components")) {
    if (!list->IsArray()) return WrongType(*list, "an array of components");
    for (JsonValue entry : *list) TRY_VOID(AddComponent(*o, entry));
  }
  // Has to come after the components, since SetLandscape looks them up on the object by type.
  if (auto landscape = obj.Find("landscape")) TRY_VOID(SetLandscape(*o, *landscape));
  if (auto list = obj.Find("children")) {
    if (!list->IsArray()) return WrongType(*list, "an array of objects");
    for (JsonValue child : *list) {
      const int at = TRY(CreateObject(child, o));
      // nodes_ is indexed anew after the recursive call has returned; a reference taken before
      // that call could dangle.
      nodes_[static_cast<std::size_t>(index)].children.push_back(at);
    }
  }
  return index;
}

Result<> FileLoad::SetRect(GameObject& o, JsonValue rect) {
  if (!rect.IsObject()) return WrongType(rect, "an object");
  RectTransform& t = o.rect();
  for (JsonValue v : rect) {
    const std::string_view key = v.Key();
    // A single number, so it is handled apart from the other keys, which all take [x, y] and
    // differ just in the setter.
    if (key == "z") {
      t.SetZ(TRY(ToFloat(v)));
      continue;
    }
    // Chooses the setter by key, with null for an unknown one. The key is judged before the value,
    // so a misspelt key is reported as such whatever its value is. Keys left out keep what the
    // transform already has.
    void (RectTransform::*set)(Vector2) = key == "anchorMin"          ? &RectTransform::SetAnchorMin
                                          : key == "anchorMax"        ? &RectTransform::SetAnchorMax
                                          : key == "anchoredPosition" ? &RectTransform::SetAnchoredPosition
                                          : key == "sizeDelta"        ? &RectTransform::SetSizeDelta
                                          : key == "pivot"            ? &RectTransform::SetPivot
                                                                      : nullptr;
    if (!set)
      return Err(v, "unknown key " + Quote(key) +
                        " (a rect takes anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot, z)");
    const Vector3 v3 = TRY(ToVector(v, 2));
    (t.*set)({v3.x, v3.y});
  }
  return {};
}

// The block holds the object's landscape values: {"rect": {...}, "fields": {TYPE: {FIELD: VALUE}}},
// with only placement fields; they are kept as the values of the orientation not shown.
Result<> FileLoad::SetLandscape(GameObject& o, JsonValue block) {
  if (!block.IsObject()) return WrongType(block, "an object");
  // Filled on the side and attached to the object at the end, so an error halfway leaves the
  // object without a partial placement.
  auto placement = std::make_unique<Placement>();
  for (JsonValue value : block) {
    const std::string_view key = value.Key();
    if (key == "rect") {
      if (!value.IsObject()) return WrongType(value, "an object");
      // The position of a name here is its index in placement->rect: "sizeDelta" is found at 3 and
      // stored in rect[3]. The order must therefore match the one used where the placement is
      // applied.
      static constexpr std::array<std::string_view, Placement::kRectKeys> kNames{
          "anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot"};
      for (JsonValue v : value) {
        const std::string_view rkey = v.Key();
        auto it = std::find(kNames.begin(), kNames.end(), rkey);
        if (it == kNames.end())
          return Err(v, "unknown key " + Quote(rkey) +
                            " (a landscape rect takes anchorMin, anchorMax, anchoredPosition, "
                            "sizeDelta, pivot)");
        const Vector3 v3 = TRY(ToVector(v, 2));
        placement->rect[static_cast<std::size_t>(it - kNames.begin())] = Vector2{v3.x, v3.y};
      }
    } else if (key == "fields") {
      if (!value.IsObject()) return WrongType(value, "an object of component types");
      for (JsonValue fields : value) {
        const std::string_view typeName = fields.Key();
        // The first component of the type, as the swap finds it (World::SetScreenSize).
        const TypeDesc* registered = s_.world.registry().Find(typeName);
        Component* c = registered ? o.GetComponent(*registered) : nullptr;
        if (!c) return Err(fields, "the object has no " + Quote(typeName) + " component to place");
        if (!fields.IsObject()) return WrongType(fields, "an object of fields by name");
        const TypeDesc& type = *registered;
        void* owner = static_cast<void*>(c);
        for (JsonValue v : fields) {
          const std::string_view fieldName = v.Key();
          const FieldDesc* field = type.Field(fieldName);
          if (!field) return Err(v, "unknown field " + Quote(fieldName) + " of " + type.name);
          // Two conditions: the field is marked as placement, and its kind is one that a
          // PlacementValue can hold. Without the second, the read and write below would have no
          // value to carry.
          if (!field->placement || !IsPlacementKind(field->type.kind))
            return Err(v, Quote(fieldName) + " of " + type.name +
                              " is not a placement field; the landscape layout changes "
                              "only where and how large things are drawn");
          // Parsed as the field's own value, then the field is given back what it had.
          const PlacementValue before = ReadPlacementValue(*field, owner);
          // SetValue is reused so that landscape values get the same parsing and the same errors
          // as ordinary ones. If it fails the field is not put back, because the whole load is
          // then undone.
          TRY_VOID(SetValue(field->type, field->access(owner), v));
          const PlacementValue landscape = ReadPlacementValue(*field, owner);
          // This is still phase 1, so the field gets back its value from before "fields" is
          // applied. Without this, a component whose "fields" leaves the key out would keep the
          // landscape value in portrait as well.
          WritePlacementValue(*field, owner, before);
          placement->fields.push_back({&type, field, landscape});
        }
      }
    } else {
      return Err(value, "unknown key " + Quote(key) + " (a landscape block takes rect, fields)");
    }
  }
  o.SetPlacement(std::move(placement));
  return {};
}

Result<> FileLoad::AddComponent(GameObject& o, JsonValue entry) {
  if (!entry.IsObject()) return WrongType(entry, "an object");
  for (JsonValue member : entry) {
    const std::string_view key = member.Key();
    if (key != "type" && key != "enabled" && key != "fields")
      return Err(member, "unknown key " + Quote(key) + " (a component takes type, enabled, fields)");
  }
  const std::optional<JsonValue> typeName = entry.Find("type");
  if (!typeName) return Err(entry, "a component needs a \"type\"");
  const TypeDesc* type = TRY(TypeNamed(*typeName));
  // A type without a create function can be named in references, to find components derived from
  // it, but not placed on an object.
  if (!type->create) return Err(*typeName, Quote(type->name) + " is an abstract type and cannot be placed");
  Component* c = o.AddComponent(*type);
  if (auto enabled = entry.Find("enabled")) {
    if (!enabled->IsBool()) return WrongType(*enabled, "true or false");
    c->SetEnabled(enabled->Bool());
  }
  // The shape is checked here, once. SetFields relies on it and hands "fields" to SetRecord
  // without looking again.
  if (auto fields = entry.Find("fields"); fields && !fields->IsObject())
    return WrongType(*fields, "an object of fields by name");
  placed_.push_back({c, entry});
  return {};
}

// On success the pointer is never null, so callers use it without a test. The error points at the
// value that holds the name.
Result<const TypeDesc*> FileLoad::TypeNamed(JsonValue v) const {
  if (!v.IsString()) return WrongType(v, "a component type name");
  const TypeDesc* type = s_.world.registry().Find(v.Text());
  if (!type) return Err(v, "unknown component type " + Quote(v.Text()) + "; is it registered?");
  return type;
}

// ---- phase 2: field values ----

Result<> FileLoad::SetFields(const Placed& p) {
  // A component without "fields" goes through SetRecord as well, since its type may have required
  // fields. The error then points at the absent "fields" key of the entry.
  const TypeDesc& type = p.component->type();
  const std::optional<JsonValue> fields = p.entry.Find("fields");
  return SetRecord(type.fields, type.name, static_cast<void*>(p.component), fields,
                   fields ? Spot(*fields) : Spot(p.entry, "fields"));
}

Result<> FileLoad::SetRecord(const std::vector<FieldDesc>& fields, const std::string& owner, void* dst,
                             std::optional<JsonValue> v, const Spot& at) {
  // Used for components and for nested records alike. First the given values are set in file
  // order; a field the file leaves out keeps what the object already had. Then the required ones
  // are checked.
  if (v) {
    for (JsonValue value : *v) {
      const std::string_view key = value.Key();
      auto f = std::find_if(fields.begin(), fields.end(), [&](const FieldDesc& d) { return d.name == key; });
      if (f == fields.end()) return Err(value, "unknown field " + Quote(key) + " of " + owner);
      TRY_VOID(SetValue(f->type, f->access(dst), value));
    }
  }
  for (const FieldDesc& f : fields) {
    if (!f.required) continue;
    const std::optional<JsonValue> value = v ? v->Find(f.name) : std::nullopt;
    // Null counts as not set, so {"target": null} fails for a required field "target" even if its
    // kind accepts null.
    if (!value || value->IsNull())
      return Err(at, "required field " + Quote(f.name) + " of " + owner + " is not set");
  }
  return {};
}

// `dst` must point to an object of exactly the C++ type that type.kind stands for: the casts from
// void* are unchecked, so a wrong entry in the reflection table corrupts memory instead of giving
// an error. Single values are converted before they are stored, so a bad one leaves the field
// untouched. Lists and records recurse.
Result<> FileLoad::SetValue(const TypeRef& type, void* dst, JsonValue v) {
  switch (type.kind) {
    case Kind::Bool:
      if (!v.IsBool()) return WrongType(v, "true or false");
      *static_cast<bool*>(dst) = v.Bool();
      return {};
    case Kind::Int:
      *static_cast<int*>(dst) = TRY(ToInt(v));
      return {};
    case Kind::Float:
      *static_cast<float*>(dst) = TRY(ToFloat(v));
      return {};
    case Kind::String:
      if (!v.IsString()) return WrongType(v, "a text (null is only for fields that can hold no text)");
      *static_cast<std::string*>(dst) = v.Text();
      return {};
    case Kind::TextSlice:
      if (!v.IsString()) return WrongType(v, "a text");
      *static_cast<TextSlice*>(dst) = v.Text();
      return {};
    case Kind::OptString: {
      auto& s = *static_cast<std::optional<std::string>*>(dst);
      // Null clears the text, which is different from "", a text that is present and empty.
      if (v.IsNull())
        s.reset();
      else if (v.IsString())
        s = std::string(v.Text());
      else
        return WrongType(v, "a text or null");
      return {};
    }
    case Kind::Enum: {
      const EnumDesc& e = *type.enumDesc;
      if (!v.IsString()) return WrongType(v, ("a value name of " + e.name).c_str());
      auto value = e.ValueOf(v.Text());
      if (!value) {
        std::string names;
        for (auto& [n, x] : e.values) names += (names.empty() ? "" : ", ") + n;
        return Err(v, "unknown enum value " + Quote(v.Text()) + " of " + e.name + " (" + names + ")");
      }
      // The write goes through the descriptor because the enum's own C++ type, and with it its
      // size, is not known here.
      e.set(dst, *value);
      return {};
    }
    case Kind::Vector2: {
      const Vector3 v3 = TRY(ToVector(v, 2));
      *static_cast<Vector2*>(dst) = {v3.x, v3.y};
      return {};
    }
    case Kind::Vector3:
      *static_cast<Vector3*>(dst) = TRY(ToVector(v, 3));
      return {};
    case Kind::Color:
      *static_cast<Color*>(dst) = TRY(ToColor(v));
      return {};
    // May do far more than look something up: {"prefab": ...} can load another file, with both its
    // phases, before this field is set.
    case Kind::ObjectRef:
      *static_cast<RefBase*>(dst) = RefBase(TRY(ObjectRef(v)));
      return {};
    case Kind::ComponentRef:
      *static_cast<RefBase*>(dst) = RefBase(TRY(ComponentRef(v, *type.target)));
      return {};
    // The four kinds share the null and type checks and the error text. The branches stay separate
    // because each field is a shared_ptr to a different class.
    case Kind::Sprite:
    case Kind::Texture:
    case Kind::RenderTexture:
    case Kind::AudioClip: {
      if (!v.IsNull() && !v.IsString()) return WrongType(v, "an asset name or null");
      const std::string_view name = v.IsNull() ? std::string_view() : v.Text();
      auto fail = [&](const Error& e) { return Err(v, "unknown asset " + Quote(name) + ": " + e.message); };
      if (type.kind == Kind::Sprite) {
        auto& slot = *static_cast<std::shared_ptr<Sprite>*>(dst);
        // Null empties the slot without asking Assets. `a` is declared in the condition of the
        // else-if and is still in scope in the last branch, which takes the error from it.
        if (v.IsNull())
          slot.reset();
        else if (auto a = s_.assets.LoadSprite(name))
          slot = *a;
        else
          return fail(a.error());
      } else if (type.kind == Kind::Texture) {
        auto& slot = *static_cast<std::shared_ptr<Texture2D>*>(dst);
        if (v.IsNull())
          slot.reset();
        else if (auto a = s_.assets.LoadTexture(name))
          slot = *a;
        else
          return fail(a.error());
      } else if (type.kind == Kind::RenderTexture) {
        auto& slot = *static_cast<std::shared_ptr<RenderTexture>*>(dst);
        if (v.IsNull())
          slot.reset();
        else if (auto a = s_.assets.LoadRenderTexture(name))
          slot = *a;
        else
          return fail(a.error());
      } else {
        auto& slot = *static_cast<std::shared_ptr<AudioClip>*>(dst);
        if (v.IsNull())
          slot.reset();
        else if (auto a = s_.assets.LoadClip(name))
          slot = *a;
        else
          return fail(a.error());
      }
      return {};
    }
    case Kind::List: {
      if (!v.IsArray()) return WrongType(v, "an array");
      const ListDesc& list = *type.list;
      // The list gets the array's length first, so that at(dst, i) has an element to write to for
      // every i. An empty array gives an empty list.
      list.resize(dst, v.size());
      for (std::size_t i = 0; i < v.size(); ++i) TRY_VOID(SetValue(list.element, list.at(dst, i), v[i]));
      return {};
    }
    case Kind::Record:
      if (!v.IsObject()) return WrongType(v, ("an object of " + type.record->name + " fields").c_str());
      // `v` is passed twice: as the source of the values, and as the place to report when a
      // required field is missing.
      return SetRecord(type.record->fields, type.record->name, dst, v, v);
    case Kind::Event:
      return SetEvent(*static_cast<Event*>(dst), v);
  }
  return Err(v, "field of a kind the loader does not know");
}

Result<> FileLoad::SetEvent(Event& event, JsonValue v) {
  if (!v.IsArray()) return WrongType(v, "an array of calls");
  // The calls are collected here and moved into the event after the last one has passed, so a
  // faulty call leaves the event as it was. An empty array removes the calls it had.
  std::vector<BoundCall> calls;
  calls.reserve(v.size());
  for (JsonValue c : v) {
    if (!c.IsObject()) return WrongType(c, "a call {target, component, operation, arg}");
    for (JsonValue member : c) {
      const std::string_view key = member.Key();
      if (key != "target" && key != "component" && key != "operation" && key != "arg")
        return Err(member, "unknown key " + Quote(key) + " (a call takes target, component, operation, arg)");
    }
    // This check is what allows the three Find results below to be dereferenced without a test.
    for (const char* key : {"target", "component", "operation"})
      if (!c.Contains(key)) return Err(c, std::string("a call needs \"") + key + "\"");
    // Resolved with FindPath rather than ObjectRef, so the target must be an object of this file;
    // null and {"prefab": ...} are refused.
    GameObject* target = TRY(FindPath(*c.Find("target")));
    const JsonValue componentName = *c.Find("component");
    const TypeDesc* type = TRY(TypeNamed(componentName));
    if (!target->GetComponent(*type))
      return Err(componentName, "object " + Quote(target->Path()) + " has no " + type->name + " component");
    const JsonValue opName = *c.Find("operation");
    if (!opName.IsString()) return WrongType(opName, "an operation name");
    const OperationDesc* op = type->Operation(opName.Text());
    if (!op) return Err(opName, "unknown operation " + Quote(opName.Text()) + " of " + type->name);
    BoundCall call;
    call.target = target;
    // The call keeps names, not the descriptors. They are taken from the descriptors after the
    // lookups, so a misspelt name cannot get this far.
    call.component = type->name;
    call.operation = op->name;
    const std::optional<JsonValue> arg = c.Find("arg");
    call.arg = TRY(ParseArgument(*op, arg, arg ? Spot(*arg) : Spot(c, "arg")));
    calls.push_back(std::move(call));
  }
  event.calls = std::move(calls);
  return {};
}

Result<Argument> FileLoad::ParseArgument(const OperationDesc& op, std::optional<JsonValue> v,
                                         const Spot& at) {
  Argument a;
  // A null argument and one left out both stay ArgKind::None. Otherwise there must be exactly one
  // member, whose key is the kind and whose value is the argument: {"int": 3} gives kind Int and i
  // = 3.
  if (v && !v->IsNull()) {
    if (!v->IsObject() || v->size() != 1)
      return WrongType(
          *v, "one of {\"bool\"}, {\"int\"}, {\"float\"}, {\"string\"}, {\"object\"}, {\"component\"}");
    const std::string_view key = (*v)[0].Key();
    a.kind = key == "bool"        ? ArgKind::Bool
             : key == "int"       ? ArgKind::Int
             : key == "float"     ? ArgKind::Float
             : key == "string"    ? ArgKind::String
             : key == "object"    ? ArgKind::Object
             : key == "component" ? ArgKind::Component
                                  : ArgKind::None;
    if (a.kind == ArgKind::None)
      return Err((*v)[0],
                 "unknown argument kind " + Quote(key) + " (bool, int, float, string, object, component)");
  }
  // The kinds must be equal, with no conversion: an operation that takes a float refuses {"int":
  // 3} and wants {"float": 3}. The check precedes the parsing of the value, so a wrong kind is
  // reported before a wrong value.
  if (a.kind != op.arg) {
    return Err(at, "operation " + op.name + " takes " + ArgKindName(op.arg) + " argument, got " +
                       (a.kind == ArgKind::None ? std::string("none") : ArgKindName(a.kind)));
  }
  // Past this line `v` holds an object with one member, so the dereference below is valid.
  if (a.kind == ArgKind::None) return a;
  const JsonValue x = (*v)[0];
  switch (a.kind) {
    case ArgKind::Bool:
      if (!x.IsBool()) return WrongType(x, "true or false");
      a.b = x.Bool();
      break;
    case ArgKind::Int:
      a.i = TRY(ToInt(x));
      break;
    case ArgKind::Float:
      a.f = TRY(ToFloat(x));
      break;
    case ArgKind::String:
      if (!x.IsString()) return WrongType(x, "a text");
      a.s = x.Text();
      break;
    case ArgKind::Object:
      a.ref = RefBase(TRY(ObjectRef(x)));
      break;
    case ArgKind::Component:
      // An operation that takes a component must have argTarget set in its descriptor; it is
      // dereferenced without a test.
      a.ref = RefBase(TRY(ComponentRef(x, *op.argTarget)));
      break;
    case ArgKind::None:
      break;
  }
  return a;
}

// ---- scalars ----

Result<int> FileLoad::ToInt(JsonValue v) const {
  // The parser tells three number types apart, and each has its own range check. They are made in
  // the wide type, before the cast, because a check after narrowing would see a changed value.
  switch (v.type()) {
    case JsonType::Unsigned: {
      const std::uint64_t u = v.Unsigned();
      if (u > static_cast<std::uint64_t>(INT_MAX))
        return Err(v, std::to_string(u) + " does not fit a 32-bit int");
      return static_cast<int>(u);
    }
    case JsonType::Integer: {
      const std::int64_t i = v.Integer();
      if (i < INT_MIN || i > INT_MAX) return Err(v, std::to_string(i) + " does not fit a 32-bit int");
      return static_cast<int>(i);
    }
    case JsonType::Float: {
      const double d = v.Number();
      // Whole numbers written as fractions are accepted: 3.0 gives 3, while 2.5 is refused.
      if (!std::isfinite(d) || d != std::trunc(d)) return Err(v, v.NumberText() + " is not a whole number");
      // Must precede the cast, since converting a double outside the range of int is undefined.
      // Both limits are exact in a double.
      if (d < INT_MIN || d > INT_MAX) return Err(v, v.NumberText() + " does not fit a 32-bit int");
      return static_cast<int>(d);
    }
    default:
      return WrongType(v, "a whole number");
  }
}

Result<float> FileLoad::ToFloat(JsonValue v) const {
  if (!v.IsNumber()) return WrongType(v, "a number");
  const double d = v.Number();
  // Compared as a double, before narrowing: 1e39 is above FLT_MAX, about 3.4e38, and is refused.
  // Digits beyond float precision are rounded without an error.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
    return Err(v, v.NumberText() + " is out of range for a float");
  return static_cast<float>(d);
}

Result<Vector3> FileLoad::ToVector(JsonValue v, std::size_t n) const {
  // `n` is 2 or 3, as the array below has three slots. For 2 the z of the result stays 0 and
  // callers drop it.
  if (!v.IsArray() || v.size() != n) return WrongType(v, n == 2 ? "[x, y]" : "[x, y, z]");
  float c[3] = {0, 0, 0};
  for (std::size_t i = 0; i < n; ++i) c[i] = TRY(ToFloat(v[i]));
  return Vector3{c[0], c[1], c[2]};
}

Result<Color> FileLoad::ToColor(JsonValue v) const {
  if (v.IsString()) {
    const std::string_view s = v.Text();
    // Seven characters are "#RRGGBB" and nine add the alpha; the leading '#' is why the pairs
    // start at 1, 3, 5 and 7. "#FF8000" gives 1, 128 / 255 = about 0.502, 0, and alpha 1.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      std::optional<float> c[4] = {HexByte(s.substr(1, 2)), HexByte(s.substr(3, 2)), HexByte(s.substr(5, 2)),
                                   s.size() == 9 ? HexByte(s.substr(7, 2)) : std::optional<float>(1.0f)};
      // One bad digit pair is enough to fall through to the error, so a colour is never partly
      // applied.
      if (c[0] && c[1] && c[2] && c[3]) return Color{*c[0], *c[1], *c[2], *c[3]};
    }
    return Err(v, Quote(s) + " is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")");
  }
  if (!v.IsArray() || (v.size() != 3 && v.size() != 4)) return WrongType(v, "[r, g, b, a] or \"#RRGGBB\"");
  // Three numbers leave the alpha at 1. Array values are taken as they are, without limiting them
  // to 0..1.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < v.size(); ++i) c[i] = TRY(ToFloat(v[i]));
  return Color{c[0], c[1], c[2], c[3]};
}

// ---- references ----

Result<GameObject*> FileLoad::FindPath(JsonValue v) const {
  if (!v.IsString()) return WrongType(v, "an object path");
  const std::string_view path = v.Text();
  if (path.empty()) return Err(v, "empty object path");
  std::string_view rest = path;
  // The leading slash is optional and changes nothing: paths start at the roots of the file, not
  // at the object that holds the reference. Inside a prefab the first segment is therefore the
  // prefab's own name.
  if (rest.front() == '/') rest.remove_prefix(1);
  const std::vector<int>* level = &roots_;
  const Node* node = nullptr;
  // One round per segment. For "/Menu/Button[1]/Label" it finds "Menu" among the roots, the second
  // "Button" among its children, and "Label" among the children of that one.
  while (true) {
    const auto slash = rest.find('/');
    const auto [name, index] = SplitSegment(rest.substr(0, slash));
    const Node* picked = nullptr;
    std::size_t named = 0;
    const std::size_t pick = static_cast<std::size_t>(index.value_or(0));
    // Goes through the whole level even after a match, since `named` must be the full count for
    // the ambiguity check and its message.
    for (int i : *level) {
      const Node& candidate = nodes_[static_cast<std::size_t>(i)];
      if (candidate.object->name() != name) continue;
      if (named == pick) picked = &candidate;
      ++named;
    }
    // With two siblings named "Button", plain "Button" is refused, while "Button[0]" and
    // "Button[1]" pick one in file order. "Button[2]" leaves `picked` null and is reported as no
    // object.
    if (!index && named > 1) {
      return Err(v, "path " + Quote(path) + " is ambiguous: " + std::to_string(named) +
                        " siblings are named " + Quote(name) + "; add [0] to [" + std::to_string(named - 1) +
                        "]");
    }
    if (!picked) return Err(v, "no object at path " + Quote(path));
    node = picked;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
    level = &node->children;
  }
  return node->object;
}

Result<GameObject*> FileLoad::PrefabRef(JsonValue name) {
  if (!name.IsString()) return WrongType(name, "a prefab name");
  // The place of the reference goes along, so an unknown prefab is reported where it was named.
  // Faults inside the prefab's file are reported with that file's path instead.
  return s_.Prefab(name.Text(), Where(name));
}

Result<GameObject*> FileLoad::ObjectRef(JsonValue v) {
  if (v.IsNull()) return nullptr;
  if (v.IsString()) return FindPath(v);
  // The object must have "prefab" as its one member; an extra key makes the form invalid rather
  // than being ignored.
  if (v.IsObject() && v.size() == 1 && v[0].Key() == "prefab") return PrefabRef(v[0]);
  return WrongType(v, "an object path, {\"prefab\": name} or null");
}

Result<Component*> FileLoad::ComponentRef(JsonValue v, const RefTarget& target) {
  if (v.IsNull()) return nullptr;
  if (!v.IsObject()) return WrongType(v, "{\"path\": ..., \"type\": ...} or null");
  for (JsonValue member : v) {
    const std::string_view key = member.Key();
    if (key != "path" && key != "prefab" && key != "type")
      return Err(member,
                 "unknown key " + Quote(key) + " (a component reference takes path or prefab, and type)");
  }
  const std::optional<JsonValue> path = v.Find("path"), prefab = v.Find("prefab"), typeName = v.Find("type");
  // Equal means both were given or neither was; exactly one is needed. The next line relies on it
  // when it takes `prefab` if there is no `path`.
  if (path.has_value() == prefab.has_value())
    return Err(v, "a component reference needs \"path\" or \"prefab\"");
  GameObject* object = path ? TRY(FindPath(*path)) : TRY(PrefabRef(*prefab));
  const TypeDesc* type = typeName ? TRY(TypeNamed(*typeName)) : nullptr;
  for (auto& c : object->components()) {
    // With a "type", the first component that is of it is chosen; without one, the first that fits
    // what the field can hold. Derived types count as well, through isA.
    if (type ? !type->isA(c.get()) : !target.isA(c.get())) continue;
    // Can fail only when a "type" was given, because otherwise the line above has already tested
    // the target. That is why typeName and type can be dereferenced in the message.
    if (!target.isA(c.get()))
      return Err(*typeName, "wrong value type: a " + type->name + " is not a " + target.name +
                                ", which this field holds");
    return c.get();
  }
  return Err(
      v, "object " + Quote(object->Path()) + " has no " + (type ? type->name : target.name) + " component");
}

Result<> Load(Session& session, const fs::path& file, std::future<Result<JsonTree>>* ahead) {
  // get() waits for the thread if the scene is still being parsed and rethrows what the thread
  // caught; LoadScene turns that into an error. It also uses up the future, so another load with
  // the same read-ahead reads the file again.
  const JsonTree doc = TRY(ahead && ahead->valid() ? ahead->get() : ReadJson(file));
  FileLoad load(session, file.string(), "");
  TRY_VOID(load.Run(doc));
  return {};
}

Result<> LoadScene(World& world, Assets& assets, const fs::path& file, std::future<Result<JsonTree>>* ahead,
                   PrefabsAhead* prefabs) {
  Session session{world, assets, {}, 0, prefabs};
  world.BeginSceneBuild();
  Result<> loaded;
  // Exceptions become an error result, so that Rollback and EndSceneBuild run on that path too and
  // the world is not left in the middle of a build.
  try {
    loaded = Load(session, file, ahead);
  } catch (const std::exception& e) {
    loaded = Fail("scene: " + file.string() + ": loading failed: " + e.what());
  }
  // The rollback happens before EndSceneBuild, so the build never ends with half-loaded objects in
  // the world.
  if (!loaded) session.Rollback();
  world.EndSceneBuild();
  // The name is the file name without its extension, so "Menu.json" gives "Menu". A failed load
  // keeps the previous name.
  if (loaded) world.SetSceneName(file.stem().string());
  return loaded;
}

}  // namespace

Result<> LoadScene(World& world, Assets& assets, const fs::path& file) {
  return LoadScene(world, assets, file, nullptr, nullptr);
}

struct SceneReadAhead::Parse {
  std::future<Result<JsonTree>> scene;
  PrefabsAhead prefabs;
  std::thread thread;
  // Joins before the futures are destroyed, which can block until the remaining prefabs have been
  // read. A std::thread destroyed while joinable would end the program.
  ~Parse() {
    if (thread.joinable()) thread.join();
  }
};

SceneReadAhead::SceneReadAhead(fs::path file, fs::path prefabs, std::vector<std::string> alsoPrefabs)
    : file_(std::move(file)), parse_(std::make_unique<Parse>()) {
  std::promise<Result<JsonTree>> scene;
  std::promise<PrefabTrees> trees;
  parse_->scene = scene.get_future();
  // The folder is copied here because the thread takes `prefabs` by move just below. The futures,
  // too, must be obtained before their promises move into the thread.
  parse_->prefabs.folder = prefabs;
  parse_->prefabs.pending = trees.get_future();
  // The thread owns copies of its inputs and both promises, and reaches back to this object for
  // nothing. The lambda is mutable because it moves from its captures and fulfils the promises.
  parse_->thread = std::thread([file = file_, folder = std::move(prefabs), names = std::move(alsoPrefabs),
                                scene = std::move(scene), trees = std::move(trees)]() mutable {
    // Without a prefab folder there is nothing to look up, so ReadPrefabs gets no names and
    // returns an empty map.
    if (folder.empty()) names.clear();
    try {
      Result<JsonTree> tree = ReadJson(file);
      // The scene is handed over first; the prefabs follow while its objects are made, the ones it
      // names first.
      if (tree && !folder.empty()) CollectPrefabNames(tree->root(), names);
      scene.set_value(std::move(tree));
    } catch (...) {
      // Passed on rather than handled here: it surfaces on the main thread when the scene is
      // taken. The prefab promise is still fulfilled afterwards, so nobody waits on it in vain.
      scene.set_exception(std::current_exception());
    }
    try {
      trees.set_value(ReadPrefabs(folder, std::move(names)));
    } catch (...) {
      trees.set_value({});  // the loader reads them itself
    }
  });
}

// Defined here, after Parse is complete, because the unique_ptr needs the full type to delete it.
SceneReadAhead::~SceneReadAhead() = default;

Result<> LoadScene(World& world, Assets& assets, SceneReadAhead& ahead) {
  return LoadScene(world, assets, ahead.file_, &ahead.parse_->scene, &ahead.parse_->prefabs);
}

// Returns the template, which may already exist in the world; then no file is read. On failure,
// the templates this call created are removed, including those of nested prefabs. `ahead` may be
// null.
Result<GameObject*> LoadPrefab(World& world, Assets& assets, std::string_view name, SceneReadAhead* ahead) {
  Session session{world, assets, {}, 0, ahead ? &ahead->parse_->prefabs : nullptr};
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
  // `assets` is captured by reference and must outlive the returned loader. Its settings are read
  // at each call, so a later change of the scene folder takes effect.
  return [&assets](World& world, const std::string& name) -> Result<> {
    if (!IsPlainName(name))
      return Fail("scene: cannot load " + Quote(name) + ": a scene name is a plain file name");
    const fs::path file = assets.settings().scenes / (name + ".json");
    std::error_code ec;
    // Checked up front so that a wrong name gives a message about the scene rather than one about
    // reading a file. This happens before LoadScene, so the world is not touched.
    if (!fs::is_regular_file(file, ec))
      return Fail("scene: no scene named " + Quote(name) + " (no file '" + file.string() + "')");
    return LoadScene(world, assets, file);
  };
}

}  // namespace engine
