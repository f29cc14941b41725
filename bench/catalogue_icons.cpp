// Icons over HTTP from a local server into a catalogue list built from the real templates, through
// the desktop download service (parallel cap 8): the rate against raw libcurl multi with the same
// cap, the longest frame while they arrive against an idle frame, and the image bodies a second
// start downloads with the disk cache.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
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

std::size_t KeepBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<std::vector<char>*>(user);
  body->insert(body->end(), data, data + size * count);
  return size * count;
}

// The floor: every icon through one libcurl multi handle, at most 8 at once, bodies kept in memory.
double RawCurlMs(const std::vector<std::string>& links) {
  CURLM* multi = curl_multi_init();
  std::vector<std::vector<char>> bodies(links.size());
  std::size_t next = 0, done = 0;
  int running = 0;
  const auto begin = Clock::now();
  auto add = [&] {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, links[next].c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &KeepBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bodies[next]);
    curl_multi_add_handle(multi, easy);
    ++next;
  };
  while (done < links.size()) {
    while (next < links.size() && next - done < kParallel) add();
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      curl_multi_remove_handle(multi, message->easy_handle);
      curl_easy_cleanup(message->easy_handle);
      ++done;
    }
    if (next - done >= kParallel || next == links.size()) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  const double ms = Ms(Clock::now() - begin);
  curl_multi_cleanup(multi);
  return ms;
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

// 2,000 icons into a 2,000-entry list, the app paced at 60 frames a second as a display-synced
// loop is, against raw libcurl multi fetching the same icons (each measured right after the other).
// The entries' line reaches all of them; argument 0: every icon asked for at once, as before the line;
// 1: with the line's bound on downloads at once.
void BM_IconsAtWireSpeed(benchmark::State& state) {
  const auto links = IconLinks(kIcons);
  for (auto _ : state) {
    const double rawMs = RawCurlMs(links);
    IconScene scene(links, Settings(),
                    state.range(0) == 0 ? Line::EveryEntryAtOnce : Line::EveryEntryBounded);
    if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
    const IconScene::Run run = scene.OpenAndWait(true, kGiveUpAfter);
    if (!Complete(state, run, kIcons)) return;
    const std::vector<double> idle = scene.IdleFrames(120);
    state.counters["raw_curl_ms"] = rawMs;
    state.counters["app_ms"] = run.totalMs;
    state.counters["rate_app_vs_raw"] = rawMs / run.totalMs;
    state.counters["build_frame_ms"] = run.buildMs;
    state.counters["start_frame_ms"] = run.startMs;
    const double idleMax = *std::max_element(idle.begin(), idle.end());
    state.counters["longest_arriving_frame_ms"] = run.longestMs;
    state.counters["arriving_frame_median_ms"] = Median(run.frameMs);
    state.counters["idle_frame_median_ms"] = Median(idle);
    state.counters["idle_frame_max_ms"] = idleMax;
    state.counters["longest_arriving_vs_longest_idle"] = run.longestMs / idleMax;
    state.counters["longest_arriving_vs_median_idle"] = run.longestMs / Median(idle);
    state.counters["median_arriving_vs_median_idle"] = Median(run.frameMs) / Median(idle);
    // What each arrival costs the main thread beyond an idle frame.
    state.counters["main_thread_us_per_icon"] = (run.framesMs - run.frames * Median(idle)) * 1000.0 / kIcons;
    state.counters["icon_kb"] = static_cast<double>(Server().pngs[0].size()) / 1024.0;
  }
}
BENCHMARK(BM_IconsAtWireSpeed)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same 2,000-entry list with the app's own line: only the entries near the band ask for their
// icons. Runs until a second passes with no arrival.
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
