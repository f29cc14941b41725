// Test components that write their lifecycle calls into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

namespace padshelf_test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Records "<label>.<Call>" for every lifecycle call; `label` is a field so copies keep it.
class Recorder : public engine::Component {
 public:
  std::string label = "r";
  engine::Ref<engine::GameObject> other;
  engine::Ref<Recorder> peer;
  int pings = 0;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() {
    ++pings;
    Note("Ping");
  }
  void Note(const std::string& what) { Journal().push_back(label + "." + what); }

  static void Describe(engine::TypeInfo<Recorder>& t) {
    t.field("label", &Recorder::label)
        .field("other", &Recorder::other)
        .field("peer", &Recorder::peer)
        .field("pings", &Recorder::pings)
        .operation("Ping", &Recorder::Ping);
  }
};

// A fixture world with the recorder registered and the log silenced.
struct TestWorld {
  engine::TypeRegistry registry;
  std::unique_ptr<engine::World> world;

  TestWorld() {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    Journal().clear();
    registry.Add<Recorder>("Recorder");
    world = std::make_unique<engine::World>(registry);
  }
  engine::World& w() { return *world; }
  Recorder* AddRecorder(engine::GameObject* o, std::string label) {
    auto* r = o->AddComponent<Recorder>();
    r->label = std::move(label);
    return r;
  }
  // Journal entries without the per-frame updates, which most tests do not care about.
  static std::vector<std::string> Calls(bool withUpdates = false) {
    std::vector<std::string> out;
    for (auto& e : Journal())
      if (withUpdates || e.find(".Update") == std::string::npos) out.push_back(e);
    return out;
  }
};

}  // namespace padshelf_test
