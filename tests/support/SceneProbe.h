// A fixture world with the probe components (SceneProbeTypes.h) whose assets point at
// tests/fixtures/scenes; used by the scene loader and state dump tests.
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
#include "support/SceneProbeTypes.h"

namespace padshelf_test {

inline std::filesystem::path FixtureDir() { return std::filesystem::path(PADSHELF_FIXTURES) / "scenes"; }

// A world with the probe types, assets from the fixture folder and a scratch prefab folder (holding a
// copy of the fixture prefabs) that a test may add files to.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    padshelf_test::Journal().clear();
    registry.Add<padshelf_test::Recorder>("Recorder")
        .Add<Probe>("Probe")
        .Add<Target>("Target")
        .Add<Special>("Special")
        .Add<Needy>("Needy");
    std::random_device rd;
    scratch = std::filesystem::temp_directory_path() /
              ("padshelf-scene-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(scratch / "prefabs");
    std::filesystem::create_directories(scratch / "scenes");
    for (auto& f : std::filesystem::directory_iterator(FixtureDir() / "prefabs"))
      std::filesystem::copy_file(f.path(), scratch / "prefabs" / f.path().filename());
    engine::Assets::Settings s;
    s.images = FixtureDir() / "images";
    s.sounds = FixtureDir() / "sounds";
    s.scenes = scratch / "scenes";
    s.prefabs = scratch / "prefabs";
    assets = std::make_unique<engine::Assets>(s);
    world = std::make_unique<engine::World>(registry);
    world->Provide<engine::Assets>(assets.get());
  }
  ~SceneTest() override {
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }

  std::filesystem::path Write(const std::string& relative, const std::string& text) {
    const auto path = scratch / relative;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  engine::Result<> LoadMain() { return engine::LoadScene(*world, *assets, FixtureDir() / "main.json"); }
  template <class T>
  T* Find(const std::string& path) const {
    engine::GameObject* o = world->FindPath(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  engine::TypeRegistry registry;
  std::filesystem::path scratch;
  std::unique_ptr<engine::Assets> assets;
  std::unique_ptr<engine::World> world;
};

}  // namespace padshelf_test
