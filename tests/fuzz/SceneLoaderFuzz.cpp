// Fuzz target for the scene and prefab loader, with the probe components of the scene loader tests:
// the input is loaded as a scene file and as the prefab "Fuzz" (so {"prefab": "Fuzz"} in a scene loads
// the same text again as a prefab), beside the fixture prefabs. Any bytes give a loaded world or an error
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
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "fuzz/FuzzCheck.h"
#include "support/Recorder.h"
#include "support/SceneProbeTypes.h"

using fuzz::Check;

namespace {

namespace fs = std::filesystem;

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
    r.Add<padshelf_test::Recorder>("Recorder")
        .Add<padshelf_test::Probe>("Probe")
        .Add<padshelf_test::Target>("Target")
        .Add<padshelf_test::Special>("Special")
        .Add<padshelf_test::Needy>("Needy");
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
  padshelf_test::Journal().clear();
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
