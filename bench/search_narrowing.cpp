// Narrowing a 10,000-entry catalogue view by a search query, within one frame: the catalogue tests'
// world with the search of the catalogue pop-up and the real list and entry templates, a view of
// 10,000 games sorted A-Z (their icons still on the way), and the frame
// that follows each change of the query (narrowing, re-layout, visibility pass), against the 16.7 ms
// of a 60 Hz frame. Also the one-off folding of 10,000 names at a build. Without the keys' input path,
// the frame signature or drawing: the keystroke in a window is bench_window_frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "discover/SearchIndex.h"
#include "support/SearchWorld.h"

namespace {

constexpr int kEntries = 10'000;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

std::map<bool, std::map<std::string, double>> g_worstMs;  // by icons arrived, by change

// Names of two or three words, some accented, some Greek or Cyrillic, with a number.
std::string NameOf(int i) {
  static const char* first[] = {"Élan",   "Super", "Kart", "Ωμέγα", "Ёлка",
                                "Dragon", "Pixel", "Neon", "Río",   "Zelda"};
  static const char* second[] = {"Racer",   "Quest", "Ράλι", "Party", "Legends",
                                 "Tactics", "Forge", "Été",  "Drift"};
  return std::string(first[i % 10]) + " " + second[(i / 10) % 9] + " " + std::to_string(i);
}

std::vector<padshelf::Contenido> Records() {
  std::vector<padshelf::Contenido> out;
  out.reserve(kEntries);
  for (int i = 0; i < kEntries; ++i) out.push_back(padshelf_test::Record(std::to_string(i), NameOf(i)));
  return out;
}

struct View {
  padshelf_test::SearchWorld scene;
  // With `iconsArrived` every entry has its icon (the usual state a moment after opening); without,
  // every download is still waiting, so hiding an entry ends its routine and showing it starts it
  // again (the worst case).
  explicit View(bool iconsArrived) {
    scene.BuildWith(Records(), "ListaCatalogo");
    scene.manager->OrdenPorNombreAZ();
    scene.OpenList();
    scene.Frames(30);
    if (iconsArrived) {
      auto icon = std::make_shared<engine::Texture2D>();
      for (const auto& r : scene.holder->botonesContenido) scene.http.Serve(r.urlIcon, icon);
      scene.http.Poll();
      scene.Frames(2);
    }
    scene.search->OpenKeyboard();  // folds the names
    scene.Frames(1);
  }
  // The query becomes `to` and the frame that shows it runs (the narrowing runs once, in the frame).
  void Step(const std::string& to) {
    scene.search->Clear();
    if (!to.empty()) scene.search->TypeText(to);
    scene.world->Tick(padshelf_test::kStep);
  }
};

// Each case goes from one query to another; the frame of the second is timed.
struct Change {
  const char* name;
  const char* from;
  const char* to;
};
constexpr Change kChanges[] = {
    {"all_to_a_tenth", "", "elan"},  // 10,000 shown, then 1,000
    {"a_tenth_to_one", "elan", "elan quest 1090"},
    {"one_more_letter", "elan", "elan "},    // the same 1,000
    {"all_to_none", "", "xyz"},              // every entry hidden
    {"none_to_all", "xyz", ""},              // clearing: every entry shown again
    {"greek_accentless", "", "ωμεγα ραλι"},  // 10,000 shown, then about 111
};

void BM_NarrowTenThousand(benchmark::State& state) {
  const Change& c = kChanges[state.range(0)];
  const bool arrived = state.range(1) != 0;
  View view(arrived);
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    view.Step(c.from);
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    view.Step(c.to);
    worst = std::max(
        worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  state.SetLabel(std::string(c.name) + (arrived ? ", icons arrived" : ", icons pending"));
  state.counters["shown"] = view.scene.search->matches();
  state.counters["worst_ms"] = worst;
  g_worstMs[arrived][c.name] = worst;
}
BENCHMARK(BM_NarrowTenThousand)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kChanges) - 1, 1), {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The idle frame of the same view with no query, for comparison.
void BM_IdleFrameTenThousand(benchmark::State& state) {
  View view(true);
  for (auto _ : state) view.scene.world->Tick(padshelf_test::kStep);
}
BENCHMARK(BM_IdleFrameTenThousand)->Unit(benchmark::kMillisecond);

// Folding 10,000 names: once per build of a list, never per keystroke.
void BM_FoldTenThousandNames(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < kEntries; ++i) names.push_back(NameOf(i));
  for (auto _ : state) {
    padshelf::discover::SearchIndex index;
    index.Reserve(names.size());
    for (const auto& n : names) index.Add(n);
    benchmark::DoNotOptimize(index.size());
  }
}
BENCHMARK(BM_FoldTenThousandNames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [arrived, changes] : g_worstMs) {
    double worst = 0;
    for (const auto& [name, ms] : changes) worst = std::max(worst, ms);
    std::printf("slowest narrowing frame over %d entries, icons %s: %.2f ms of the %.1f ms budget (%.2f x)\n",
                kEntries, arrived ? "arrived" : "pending", worst, kFrameBudgetMs, worst / kFrameBudgetMs);
  }
  return 0;
}
