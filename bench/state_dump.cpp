// The runner's `dump` of a 10,000-entry list: the whole state written as JSON, paths and fields of
// every object. Prints the time against the 2 s target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/StateDump.h"
#include "support/CatalogueWorld.h"

namespace {

// Seconds per dump, stored by SecondsReporter and printed by main once the run is over.
double g_seconds = 0;

void BM_DumpTenThousandEntryList(benchmark::State& state) {
  padshelf_test::CatalogueWorld scene;
  scene.Build();
  for (int i = 0; i < 10'000; ++i)
    scene.holder->botonesContenido.push_back(
        padshelf_test::Record(std::to_string(i), "Juego " + std::to_string(i)));
  // The records are in the holder before the list opens, and the three frames that build it are
  // run here, so the timed loop holds nothing but dumps.
  scene.OpenList();
  scene.Frames(3);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = engine::DumpState(*scene.world, {});
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_DumpTenThousandEntryList)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the usual table, then keeps the mean. The accumulated time is in seconds over all
// iterations, so 4.5 s in 3 iterations gives 1.5.
class SecondsReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.iterations > 0) g_seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
  }
};

}  // namespace

// Written out instead of BENCHMARK_MAIN so that it can pass its own reporter. Missing the target
// does not change the exit code.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SecondsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("dump of a 10,000-entry list: %.2f s (target under 2 s)\n", g_seconds);
  return 0;
}
