// Engine costs that lists depend on: copying an entry template and a frame over many idle objects.
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/World.h"

using namespace engine;

namespace {

struct Part : Component {
  Ref<GameObject> icon;
  Ref<Part> sibling;
  std::string label = "entry";
  int value = 3;
  // Gives every idle component a small write per frame.
  void Update() override { ++value; }
  static void Describe(TypeInfo<Part>& t) {
    t.field("icon", &Part::icon)
        .field("sibling", &Part::sibling)
        .field("label", &Part::label)
        .field("value", &Part::value);
  }
};

// An entry of 12 objects and 10 components, like a catalogue entry.
GameObject* MakeEntry(World& w) {
  // Children 0, 3, 6 and 9 hang from the root and the others from the child before them, which
  // makes chains such as root, child0, child1, child2. Only children 0 to 8 carry a Part; with the
  // root's that makes ten.
  GameObject* root = w.CreateTemplate("Entry");
  Part* first = root->AddComponent<Part>();
  GameObject* parent = root;
  for (int i = 0; i < 11; ++i) {
    GameObject* child = w.CreateObject("child" + std::to_string(i), i % 3 == 0 ? root : parent);
    if (i < 9) {
      Part* p = child->AddComponent<Part>();
      // Both references point inside the template: one at the part's own object, one at the root's
      // part.
      p->icon = child;
      p->sibling = first;
    }
    parent = child;
  }
  // After the loop `parent` is child10, the deepest object of the last chain.
  first->icon = parent;
  return root;
}

void BM_InstantiateEntries(benchmark::State& state) {
  Log::SetEcho(false);
  TypeRegistry registry;
  registry.Add<Part>("Part");
  for (auto _ : state) {
    // Building and destroying the world are left out of the time, and a new world per round keeps
    // earlier copies from piling up.
    state.PauseTiming();
    auto world = std::make_unique<World>(registry);
    GameObject* entry = MakeEntry(*world);
    GameObject* content = world->CreateObject("content");
    state.ResumeTiming();
    for (int i = 0; i < state.range(0); ++i) world->Instantiate(*entry, content);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InstantiateEntries)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_IdleFrame(benchmark::State& state) {
  Log::SetEcho(false);
  TypeRegistry registry;
  registry.Add<Part>("Part");
  World world(registry);
  GameObject* content = world.CreateObject("content");
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("o", content)->AddComponent<Part>();
  // One untimed frame first, so that work done only on the first frame is not measured.
  world.Tick(0.016f);
  for (auto _ : state) world.Tick(0.016f);
}
BENCHMARK(BM_IdleFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
