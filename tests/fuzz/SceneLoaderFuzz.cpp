// Fuzz target for the scene and prefab loader: the input is loaded as a scene file and as the prefab
// "Fuzz" (so {"prefab": "Fuzz"} in a scene loads the same text again as a prefab), beside the fixture
// prefabs. Any bytes give a loaded world or an error
// that names the file, and a failed load leaves the world without roots or templates; a loaded world
// then runs one frame.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/EngineTypes.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace {

namespace fs = std::filesystem;

enum class Mood { Calm = 0, Angry = 5 };
void DescribeEnum(engine::EnumInfo<Mood>& e) {
  e.name("Mood").value("Calm", Mood::Calm).value("Angry", Mood::Angry);
}

struct Entry {
  std::string name;
  std::optional<std::string> link;
  std::shared_ptr<engine::Sprite> icon;
  engine::Ref<engine::GameObject> where;
  static void Describe(engine::RecordInfo<Entry>& r) {
    r.name("Entry")
        .field("name", &Entry::name)
        .field("link", &Entry::link)
        .field("icon", &Entry::icon)
        .field("where", &Entry::where);
  }
};

// A field of every kind the loader sets, and operations of every argument kind for events.
class Probe : public engine::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string title;
  std::optional<std::string> note;
  Mood mood = Mood::Calm;
  engine::Vector2 offset;
  engine::Vector3 spot;
  engine::Color tint;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Probe> peer;
  std::shared_ptr<engine::Sprite> sprite;
  std::shared_ptr<engine::Texture2D> texture;
  std::shared_ptr<engine::RenderTexture> screen;
  std::shared_ptr<engine::AudioClip> clip;
  std::vector<engine::Ref<engine::GameObject>> slots;
  std::vector<int> numbers;
  std::vector<Entry> entries;
  engine::Event onPress;

  void Hit() {}
  void SetFlag(bool b) { flag = b; }
  void Add(int n) { count = n; }
  void Scale(float f) { speed = f; }
  void Say(const std::string& s) { title = s; }
  void Point(engine::Ref<engine::GameObject> o) { target = o; }
  void Link(engine::Ref<Probe> p) { peer = p; }

  static void Describe(engine::TypeInfo<Probe>& t) {
    t.field("flag", &Probe::flag)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("title", &Probe::title)
        .field("note", &Probe::note)
        .field("mood", &Probe::mood)
        .field("offset", &Probe::offset)
        .field("spot", &Probe::spot)
        .field("tint", &Probe::tint)
        .field("target", &Probe::target)
        .field("peer", &Probe::peer)
        .field("sprite", &Probe::sprite)
        .field("texture", &Probe::texture)
        .field("screen", &Probe::screen)
        .field("clip", &Probe::clip)
        .field("slots", &Probe::slots)
        .field("numbers", &Probe::numbers)
        .field("entries", &Probe::entries)
        .field("onPress", &Probe::onPress)
        .operation("Hit", &Probe::Hit)
        .operation("SetFlag", &Probe::SetFlag)
        .operation("Add", &Probe::Add)
        .operation("Scale", &Probe::Scale)
        .operation("Say", &Probe::Say)
        .operation("Point", &Probe::Point)
        .operation("Link", &Probe::Link);
  }
};

// The fixture files' other component types.
class Target : public Probe {
 public:
  static void Describe(engine::TypeInfo<Target>& t) { t.inherit<Probe>(); }
};
class Special : public Target {
 public:
  static void Describe(engine::TypeInfo<Special>& t) { t.inherit<Target>(); }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// A scratch folder for the scene and prefab files, removed when the process ends.
struct Scratch {
  fs::path root;
  Scratch() {
    root = fs::temp_directory_path() / ("padshelf-fuzz-scene-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    for (const auto& prefab : fs::directory_iterator(fs::path(PADSHELF_FIXTURES) / "scenes" / "prefabs"))
      fs::copy_file(prefab.path(), root / "prefabs" / prefab.path().filename());
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const engine::TypeRegistry& Registry() {
  static const engine::TypeRegistry registry = [] {
    engine::TypeRegistry r;
    engine::RegisterEngineTypes(r);
    r.Add<Probe>("Probe").Add<Target>("Target").Add<Special>("Special");
    return r;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  engine::Log::Clear();
  const fs::path scene = scratch.root / "scenes" / "fuzz.json";
  for (const fs::path& file : {scene, scratch.root / "prefabs" / "Fuzz.json"})
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  engine::Assets::Settings settings;
  settings.images = fs::path(PADSHELF_FIXTURES) / "scenes" / "images";
  settings.sounds = fs::path(PADSHELF_FIXTURES) / "scenes" / "sounds";
  settings.scenes = scratch.root / "scenes";
  settings.prefabs = scratch.root / "prefabs";
  engine::Assets assets(settings);
  {
    engine::World world(Registry());
    world.Provide<engine::Assets>(&assets);
    const auto loaded = engine::LoadScene(world, assets, scene);
    if (loaded) {
      world.Tick(1.0f / 60);
    } else {
      Check(loaded.error().message.starts_with("scene: "));
      Check(world.roots().empty() && world.templates().empty());
    }
  }
  {
    engine::World world(Registry());
    world.Provide<engine::Assets>(&assets);
    const auto prefab = engine::LoadPrefab(world, assets, "Fuzz");
    if (!prefab) Check(world.roots().empty() && world.templates().empty());
  }
  return 0;
}
