// Icons over HTTP from a local server into a catalogue list built from the real templates, through
// the desktop download service (parallel cap 8): the frames while the band's icons arrive, as the
// app asks for them, and the image bodies a second start downloads with the disk cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "support/IconScene.h"

using namespace bench_support;

namespace {

constexpr int kIcons = 2000;
constexpr int kParallel = 8;
constexpr auto kGiveUpAfter = std::chrono::seconds(60);

IconServer& Server() {
  static IconServer server(kIcons);
  return server;
}

std::vector<std::string> IconLinks(int count) {
  std::vector<std::string> links;
  for (int i = 0; i < count; ++i) links.push_back(Server().Icon(i));
  return links;
}

platform::HttpSettings Settings(const std::filesystem::path& cache = {}) {
  platform::HttpSettings settings;
  settings.maxParallel = kParallel;
  settings.cacheFolder = cache;
  return settings;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

bool Complete(benchmark::State& state, const IconScene::Run& run, int wanted) {
  if (run.arrived == wanted) return true;
  const auto lines = engine::Log::Lines();
  const std::string why = std::to_string(run.arrived) + " of " + std::to_string(wanted) + " icons arrived" +
                          (lines.empty() ? std::string(" in time") : "; last log line: " + lines.back().text);
  state.SkipWithError(why.c_str());
  return false;
}

// A 2,000-entry list with the app's own line: only the entries near the band ask for their icons, as
// in the app. Runs until a second passes with no arrival.
void BM_IconsNearTheBand(benchmark::State& state) {
  const auto links = IconLinks(kIcons);
  for (auto _ : state) {
    const int before = Server().bodies.load();
    IconScene scene(links, Settings(), Line::App);
    if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
    scene.manager->InstanciaPlantilla();
    const double buildMs = Ms(scene.Frame());
    std::vector<double> frames;
    int still = 0, arrived = 0;
    auto next = Clock::now() + kFramePeriod;
    while (still < 60 && frames.size() < 3600) {
      std::this_thread::sleep_until(next);
      next += kFramePeriod;
      frames.push_back(Ms(scene.Frame()));
      const int now = scene.IconsArrived();
      still = now == arrived ? still + 1 : 0;
      arrived = now;
    }
    frames.erase(frames.begin());  // the frame that starts the new entries
    frames.resize(frames.size() - std::min<std::size_t>(frames.size(), 60));  // the quiet second
    if (frames.empty()) return state.SkipWithError("no icon arrived");
    state.counters["build_frame_ms"] = buildMs;
    state.counters["icons_arrived"] = arrived;
    state.counters["bodies_downloaded"] = Server().bodies.load() - before;
    state.counters["longest_arriving_frame_ms"] = *std::max_element(frames.begin(), frames.end());
    state.counters["arriving_frame_median_ms"] = Median(frames);
  }
}
BENCHMARK(BM_IconsNearTheBand)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two starts against an unchanged server with the disk cache: the second downloads no image body,
// only revalidations (the server marks its icons no-cache, so each is asked for again).
void BM_SecondStartWithTheCache(benchmark::State& state) {
  const auto links = IconLinks(kIcons / 10);
  const auto cache =
      std::filesystem::temp_directory_path() / ("padshelf-bench-icon-cache-" + std::to_string(::getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(cache);
    int bodiesBefore = Server().bodies.load(), notModifiedBefore = Server().notModified.load();
    IconScene::Run first, second;
    {
      IconScene scene(links, Settings(cache));
      first = scene.OpenAndWait(false, kGiveUpAfter);
    }
    const int firstBodies = Server().bodies.load() - bodiesBefore;
    bodiesBefore = Server().bodies.load();
    notModifiedBefore = Server().notModified.load();
    {
      IconScene scene(links, Settings(cache));
      second = scene.OpenAndWait(false, kGiveUpAfter);
    }
    if (!Complete(state, first, static_cast<int>(links.size())) ||
        !Complete(state, second, static_cast<int>(links.size())))
      return;
    state.counters["first_start_bodies"] = firstBodies;
    state.counters["second_start_bodies"] = Server().bodies.load() - bodiesBefore;
    state.counters["second_start_304s"] = Server().notModified.load() - notModifiedBefore;
    state.counters["first_start_ms"] = first.totalMs;
    state.counters["second_start_ms"] = second.totalMs;
  }
  std::filesystem::remove_all(cache);
}
BENCHMARK(BM_SecondStartWithTheCache)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
