// The cost of an untouched frame with a list open (no input, no scroll, nothing drawn): the catalogue
// test world with 100 entries and with 10,000, the icons still downloading (their routines waiting),
// after the build and the first visibility pass. Prints the ratio, which should stay near 1. What a
// user feels while moving is bench_window_frames.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "desktop/FrameSignature.h"
#include "engine/ui/RectMask2D.h"
#include "support/CatalogueWorld.h"

namespace {

std::map<int, double> g_frameMicros;
std::map<int, double> g_signatureMicros;

// The list opened with `entries` records and left 30 frames (past the loading panel, every icon still
// on its way); `mask` masks its view as the real list template does.
void OpenIdleList(padshelf_test::CatalogueWorld& scene, int entries, bool mask) {
  scene.Build();
  for (int i = 0; i < entries; ++i)
    scene.holder->botonesContenido.push_back(
        padshelf_test::Record(std::to_string(i), "Juego " + std::to_string(i)));
  if (mask) {
    scene.MakeListTemplate();
    scene.templateBuilder->scrollRectPadre->AddComponent<engine::RectMask2D>();
  }
  scene.OpenList();
  scene.Frames(30);
}

void BM_FrameWithListOpen(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  padshelf_test::CatalogueWorld scene;
  OpenIdleList(scene, entries, false);
  for (auto _ : state) scene.world->Tick(padshelf_test::kStep);
  const auto* builder = scene.ListBuilder();
  if (!builder || builder->botonesEnPantalla.size() != static_cast<std::size_t>(entries))
    state.SkipWithError("the list was not built");
}
BENCHMARK(BM_FrameWithListOpen)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// The windowed front end's check for a changed frame with the same list, its view masked as in the
// real list template: what shows costs, what the mask hides does not.
void BM_FrameSignatureWithListOpen(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  padshelf_test::CatalogueWorld scene;
  OpenIdleList(scene, entries, true);
  desktop::FrameSignature signature;
  for (auto _ : state) benchmark::DoNotOptimize(signature.Of(*scene.world));
}
BENCHMARK(BM_FrameSignatureWithListOpen)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per frame so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions, the median stands for the run.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      if (run.run_name.args.empty() || run.iterations == 0) continue;
      const int entries = std::stoi(run.run_name.args);
      const bool frame = run.run_name.function_name == "BM_FrameWithListOpen";
      (frame ? g_frameMicros : g_signatureMicros)[entries] = run.GetAdjustedRealTime();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (g_frameMicros.count(100) && g_frameMicros.count(10'000) && g_frameMicros[100] > 0)
    std::printf("frame with 10,000 entries / with 100: %.2f x (target <= 1.5 x)\n",
                g_frameMicros[10'000] / g_frameMicros[100]);
  if (g_signatureMicros.count(100) && g_signatureMicros.count(10'000) && g_signatureMicros[100] > 0)
    std::printf("changed-frame check with 10,000 entries / with 100: %.2f x\n",
                g_signatureMicros[10'000] / g_signatureMicros[100]);
  return 0;
}
