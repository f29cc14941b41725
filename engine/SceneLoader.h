// Loads scene files into a World and prefab files into templates, setting every component field by
// name through the reflection table. Used by the front end, the runner and the scene tests.
//
// Scene file (assets/scenes/NAME.json):
//   { "assets": { ...optional, see below... },
//     "landscapeReference": [960, 540],                  optional: the reference size of screens wider
//                                                        than tall, which show the landscape layout
//     "objects": [ OBJECT, ... ] }                       root objects in sibling order
// Prefab file (assets/prefabs/NAME.json): one template tree, found by NAME:
//   { "assets": { ... }, "root": OBJECT }               the root's name is NAME (it may be left out)
// OBJECT:
//   { "name": "Canvas",                                  required
//     "tag": "Player", "active": true,                   optional (defaults "" and true)
//     "rect": { "anchorMin": [x, y], "anchorMax": [x, y], "anchoredPosition": [x, y],
//               "sizeDelta": [x, y], "pivot": [x, y], "z": 0 },        each key optional
//     "components": [ { "type": "Button", "enabled": true, "fields": { NAME: VALUE, ... } } ],
//     "landscape": { "rect": { ...as above, without z... },  optional: the object's landscape values
//                    "fields": { "GridLayoutGroup": { "cellSize": [x, y] }, "Text": { "fontSize": 20 } } },
//     "children": [ OBJECT, ... ] }
//   A landscape block names components by type (the object's first of that type) and only their
//   placement fields (layout groups' cells, spacing and alignment, text sizes and alignment): the
//   two layouts share every object, component, reference and value and differ only in placement.
// VALUE by the field's kind:
//   bool, int (a whole number that fits 32 bits), float: JSON booleans and numbers;
//   string: text; nullable string: text or null (no text); enum: the value's name ("NOMBRE_AZ");
//   Vector2/Vector3: [x, y] / [x, y, z]; Color: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB[AA]";
//   object reference: a path, {"prefab": "Name"} (the template's root), or null;
//   component reference: {"path": "/Canvas/Ok", "type": "Button"} or {"prefab": "Name", "type": ...};
//     "type" may be left out (then the field's own type), and null means absent;
//   sprite, texture, render texture, audio clip: the asset's name, or null;
//   list: [VALUE, ...] (references may be null); record: { FIELD: VALUE, ... };
//   event: [ { "target": PATH, "component": "IniciandoApp", "operation": "PopupAbre", "arg": ARG } ]
//     with ARG left out for none, or one of {"bool": b}, {"int": n}, {"float": x}, {"string": s},
//     {"object": PATH or null}, {"component": {"path": PATH, "type": "T"}}; it must be the kind of
//     argument the operation takes, and the target must carry that component.
// PATH: "/Canvas/pantallaMenu", slash-separated names from a root of the same file; "name[2]" is the
//   third sibling of that name, and a name shared by siblings needs its [n]. In a prefab file paths
//   start at the prefab's root ("/EntryTemplate/Icon").
// "assets" section (declarations that fields can then name):
//   { "sprites": { "NAME": { "image": "fileStem", "border": {"left": 8, "right": 8, "top": 8,
//                  "bottom": 8}, "rect": [x, y, w, h] } },             "image" defaults to NAME
//     "renderTextures": { "NAME": { "width": 540, "height": 960 } } }
//
// Loading runs in two phases: every object and component is created first, then every field is set,
// references resolved through the file's own path map. Prefabs are loaded when first referenced and
// kept in the world as templates. Unknown keys are errors. An error names the file and the JSON pointer
// of the fault ("scene: assets/scenes/main.json: /objects/0/components/1/fields/x: ..."), and leaves the
// world as it was before the call.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/Result.h"
#include "engine/World.h"

namespace engine {

// Adds the scene's objects to the world (kept roots stay) and creates the components of shown objects
// before any start. On success the world's scene name becomes the file's stem.
Result<> LoadScene(World& world, Assets& assets, const std::filesystem::path& file);

// A scene file read and parsed on a thread of its own from construction, while the caller goes on;
// then the prefab files in the folder `prefabs` that it refers to, theirs in turn, and those of
// `alsoPrefabs` (none without a folder). LoadScene and LoadPrefab with it make their objects from
// those parses, each used once, with the errors of a read of the files; prefabs only where the
// assets' prefab folder is `prefabs`. Destroying it unused waits for the reads.
class SceneReadAhead {
 public:
  explicit SceneReadAhead(std::filesystem::path file, std::filesystem::path prefabs = {},
                          std::vector<std::string> alsoPrefabs = {});
  ~SceneReadAhead();
  SceneReadAhead(const SceneReadAhead&) = delete;
  SceneReadAhead& operator=(const SceneReadAhead&) = delete;

  const std::filesystem::path& file() const { return file_; }

 private:
  friend Result<> LoadScene(World& world, Assets& assets, SceneReadAhead& ahead);
  friend Result<GameObject*> LoadPrefab(World& world, Assets& assets, std::string_view name,
                                        SceneReadAhead* ahead);
  struct Parse;
  std::filesystem::path file_;
  std::unique_ptr<Parse> parse_;
};

// As LoadScene of ahead.file(), with the parse made ahead (once: a second call reads the file).
Result<> LoadScene(World& world, Assets& assets, SceneReadAhead& ahead);

// The template for a prefab name, loaded from the prefab folder on first use (from the parse of
// `ahead` when it has one).
Result<GameObject*> LoadPrefab(World& world, Assets& assets, std::string_view name,
                               SceneReadAhead* ahead = nullptr);

// For World::SetSceneLoader: NAME -> scenes folder / NAME.json. `assets` must outlive the world.
World::SceneLoader MakeSceneLoader(Assets& assets);

}  // namespace engine
