// Test components with a field of every kind the reflection table knows, and a fixture world whose
// assets point at tests/fixtures/scenes; used by the scene loader and state dump tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "support/Recorder.h"

namespace padshelf_test {

// Supplies the component types that the scene tests load and a gtest fixture that gives them a
// world to load into. Each type's static Describe lists the members the reflection table may set
// or call, and SceneTest registers those types before it creates the world. Bound calls end up as
// text in Target::calls, so a test compares strings instead of mocking. The fixture copies the
// prefabs into a scratch folder of its own, hands the assets to the world by pointer, and
// therefore has to take the world down first.
enum class Mood { Calm = 0, Angry = 5 };
inline void DescribeEnum(engine::EnumInfo<Mood>& e) {
  // Angry is second in the list but holds 5, so a reader that took the position for the value
  // would get 1 and be caught.
  e.name("Mood").value("Calm", Mood::Calm).value("Angry", Mood::Angry);
}

// A plain record, not a component: it is described through RecordInfo and appears as the element
// type of Probe::games, which puts optional, asset and object fields inside a list.
struct Game {
  std::string name;
  std::optional<std::string> link;
  std::shared_ptr<engine::Sprite> icon;
  engine::Ref<engine::GameObject> where;
  static void Describe(engine::RecordInfo<Game>& r) {
    r.name("Game")
        .field("name", &Game::name)
        .field("link", &Game::link)
        .field("icon", &Game::icon)
        .field("where", &Game::where);
  }
};

// Receives the bound calls; every call is noted in `calls`.
class Target : public engine::Component {
 public:
  std::string text;
  std::vector<std::string> calls;

  void Hit() { calls.push_back("Hit"); }
  void SetFlag(bool b) { calls.push_back(std::string("SetFlag ") + (b ? "true" : "false")); }
  void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
  // std::to_string writes a float with six decimals, so Scale(1.5f) is noted as "Scale 1.500000".
  void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  void Point(engine::Ref<engine::GameObject> o) {
    // A null reference is noted as "Point null", so a call with no object still leaves a trace.
    calls.push_back("Point " + (o ? o->Path() : std::string("null")));
  }
  void Link(engine::Ref<Target> t) {
    // Notes the path of the object that carries the component, not the component itself.
    calls.push_back("Link " + (t ? t->gameObject().Path() : std::string("null")));
  }

  static void Describe(engine::TypeInfo<Target>& t) {
    t.field("text", &Target::text)
        .operation("Hit", &Target::Hit)
        .operation("SetFlag", &Target::SetFlag)
        .operation("Add", &Target::Add)
        .operation("Scale", &Target::Scale)
        .operation("Say", &Target::Say)
        .operation("Point", &Target::Point)
        .operation("Link", &Target::Link);
  }
};

class Special : public Target {
 public:
  // Adds nothing of its own, so whatever a scene can set or call on a Special comes from Target's
  // description.
  static void Describe(engine::TypeInfo<Special>& t) { t.inherit<Target>(); }
};

// One field of every kind.
class Probe : public engine::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string title;
  // Starts with a value so that three outcomes can be told apart: "unset" when the field was left
  // alone, empty when it was cleared, other text when it was set.
  std::optional<std::string> note = "unset";
  Mood mood = Mood::Calm;
  engine::Vector2 offset;
  engine::Vector3 spot;
  engine::Color tint;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Target> peer;
  engine::Ref<engine::GameObject> plantilla;
  std::shared_ptr<engine::Sprite> sprite;
  std::shared_ptr<engine::Texture2D> texture;
  std::shared_ptr<engine::RenderTexture> screen;
  std::shared_ptr<engine::AudioClip> clip;
  std::vector<engine::Ref<engine::GameObject>> slots;
  std::vector<int> numbers;
  std::vector<Game> games;
  engine::Event onPress;

  // Starts at -1 because count starts at 0: -1 means Awake has not run, 0 that it ran while count
  // still had its default.
  int countAtAwake = -1;  // not in the table: what Awake saw
  void Awake() override { countAtAwake = count; }

  static void Describe(engine::TypeInfo<Probe>& t) {
    // A member added above stays out of the table until it gets a line here; the string is the
    // name it goes by there.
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
        .field("plantilla", &Probe::plantilla)
        .field("sprite", &Probe::sprite)
        .field("texture", &Probe::texture)
        .field("screen", &Probe::screen)
        .field("clip", &Probe::clip)
        .field("slots", &Probe::slots)
        .field("numbers", &Probe::numbers)
        .field("games", &Probe::games)
        .field("onPress", &Probe::onPress);
  }
};

// A component whose reference the scene must set.
class Needy : public engine::Component {
 public:
  engine::Ref<engine::GameObject> must;
  static void Describe(engine::TypeInfo<Needy>& t) { t.field("must", &Needy::must).required(); }
};

// PADSHELF_FIXTURES has to come from the build as a macro holding the fixtures folder.
inline std::filesystem::path FixtureDir() { return std::filesystem::path(PADSHELF_FIXTURES) / "scenes"; }

// A world with the probe types, assets from the fixture folder and a scratch prefab folder (holding a
// copy of the fixture prefabs) that a test may add files to.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    // The log and the journal are shared by the whole process, so lines from an earlier test are
    // dropped before this one starts.
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    padshelf_test::Journal().clear();
    registry.Add<padshelf_test::Recorder>("Recorder")
        .Add<Probe>("Probe")
        .Add<Target>("Target")
        .Add<Special>("Special")
        .Add<Needy>("Needy");
    // Two random numbers in the name keep test processes that run side by side out of each other's
    // folders.
    std::random_device rd;
    scratch = std::filesystem::temp_directory_path() /
              ("padshelf-scene-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(scratch / "prefabs");
    std::filesystem::create_directories(scratch / "scenes");
    // copy_file does not create parent folders, so the target must exist by now, and it throws on
    // a directory, so the fixture prefabs have to lie flat.
    for (auto& f : std::filesystem::directory_iterator(FixtureDir() / "prefabs"))
      std::filesystem::copy_file(f.path(), scratch / "prefabs" / f.path().filename());
    engine::Assets::Settings s;
    // Images and sounds are read straight from the fixtures; only scenes and prefabs point at the
    // scratch folder, so files a test writes do not reach the source tree.
    s.images = FixtureDir() / "images";
    s.sounds = FixtureDir() / "sounds";
    s.scenes = scratch / "scenes";
    s.prefabs = scratch / "prefabs";
    assets = std::make_unique<engine::Assets>(s);
    world = std::make_unique<engine::World>(registry);
    world->Provide<engine::Assets>(assets.get());
  }
  ~SceneTest() override {
    // The world holds a raw pointer to the assets, so it goes before them and before the files
    // they read.
    world.reset();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(scratch, ec);
  }

  // The path is relative to the scratch folder, such as "prefabs/door.json", and its folder must
  // already exist.
  std::filesystem::path Write(const std::string& relative, const std::string& text) {
    const auto path = scratch / relative;
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // path is returned. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  engine::Result<> LoadMain() { return engine::LoadScene(*world, *assets, FixtureDir() / "main.json"); }
  template <class T>
  T* Find(const std::string& path) const {
    // Null means either that no object has this path or that the object lacks the component.
    engine::GameObject* o = world->FindPath(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  engine::TypeRegistry registry;
  std::filesystem::path scratch;
  std::unique_ptr<engine::Assets> assets;
  std::unique_ptr<engine::World> world;
};

}  // namespace padshelf_test
