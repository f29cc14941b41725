// Start to the main menu of the real binary (headless, a second start on the same data folder) with
// a 100,000-record catalogue (about 19 MB of list text) against the bare SDL floor program, the
// bundled sample's start beside it, and the largest resident memory of each run; and a warm start
// against a cold one at 10,000 and 100,000 records from a local HTTP server that revalidates the
// document by its entity tag.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "ChildProcess.h"
#include "support/LargeCatalogue.h"
#include "support/LocalHttpServer.h"
#include "support/RunBinary.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRecords = 100'000;
constexpr const char* kScript = R"(until shown /Canvas/pantallaPolitica 30
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 30
)";
constexpr const char* kSecondStartScript = "until shown /Canvas/pantallaMenu 30\n";

fs::path Temp(const std::string& name) {
  return fs::temp_directory_path() / ("padshelf-bench-large-" + std::to_string(::getpid()) + "-" + name);
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The sample document with its game list grown to `records` records made from the sample's own
// records (new ids and names), its icons linked as in the sample.
fs::path LargeDocument(int records, const std::string& name = "doc") {
  const fs::path sample = fs::path(PADSHELF_SOURCE_DIR) / "assets" / "sample";
  const nlohmann::json document =
      padshelf_bench::LargeCatalogueDocument((sample / "config.json").string(), records);
  const fs::path folder = Temp(name);
  fs::create_directories(folder);
  fs::remove(folder / "icons");
  fs::create_directory_symlink(sample / "icons", folder / "icons");
  WriteText(folder / "config.json", document.dump());
  return folder / "config.json";
}

// The app under test: PADSHELF_BENCH_BINARY (another build, to compare) or this build's.
std::string Binary() {
  const char* other = std::getenv("PADSHELF_BENCH_BINARY");
  return other && *other ? other : PADSHELF_BINARY;
}

struct StartRun {
  double ms = 0;
  double peakMiB = 0;  // of every child so far
  int status = -1;
  std::string output;
};

StartRun Start(const std::string& configUrl, const fs::path& data, const fs::path& script) {
  StartRun run;
  const auto begin = Clock::now();
  const auto result = padshelf_test::RunBinary(
      Binary(),
      {"--headless", "--data-dir", data.string(), "--config-url", configUrl, "--script", script.string()});
  run.ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.status = result.status;
  run.output = result.output;
  return run;
}

// Two starts on a fresh data folder; the second one (the stored lists and values in place) is timed.
StartRun SecondStart(const std::string& configUrl, const std::string& name) {
  const fs::path data = Temp("data-" + name);
  fs::remove_all(data);
  const fs::path first = Temp("first.txt"), second = Temp("second.txt");
  WriteText(first, kScript);
  WriteText(second, kSecondStartScript);
  StartRun run = Start(configUrl, data, first);
  if (run.status == 0) run = Start(configUrl, data, second);
  fs::remove_all(data);
  fs::remove(first);
  fs::remove(second);
  return run;
}

void BM_LargeCatalogueStart(benchmark::State& state) {
  const std::string sampleUrl =
      "file://" + (fs::path(PADSHELF_SOURCE_DIR) / "assets" / "sample" / "config.json").string();
  const fs::path large = LargeDocument(kRecords);
  for (auto _ : state) {
    const StartRun small = SecondStart(sampleUrl, "sample");
    const StartRun big = SecondStart("file://" + large.string(), "large");
    if (small.status != 0 || big.status != 0) {
      const std::string why = "a start failed: " + small.output + big.output;
      return state.SkipWithError(why.c_str());
    }
    std::vector<double> floors;
    for (int i = 0; i < 5; ++i) floors.push_back(bench::TimeRun({SDL_FLOOR}) * 1e3);
    const double floorMs = bench::Median(floors);
    state.counters["sample_start_ms"] = small.ms;
    state.counters["large_start_ms"] = big.ms;
    state.counters["floor_ms"] = floorMs;
    state.counters["large_over_floor"] = big.ms / floorMs;
    std::printf(
        "start to the menu with %d records: %.0f ms (target <= 700 ms), %.1f x the bare SDL floor (%.1f ms); "
        "the sample's %.0f ms\n",
        kRecords, big.ms, big.ms / floorMs, floorMs, small.ms);
    // The peak covers every child so far: the sample's is read before any large start.
    static const double samplePeak = small.peakMiB;
    state.counters["sample_peak_mib"] = samplePeak;
    state.counters["large_peak_mib"] = big.peakMiB;
    state.counters["list_text_mib"] = static_cast<double>(fs::file_size(large)) / (1024.0 * 1024.0);
  }
  fs::remove_all(large.parent_path());
}
BENCHMARK(BM_LargeCatalogueStart)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Cold: a first start on a fresh data folder (fetch, store, parse); warm: the next start on the same
// folder, where the server answers 304 to the stored entity tag (second argument 1) or, without
// tags, the whole document again (0). Medians of five pairs, each pair on a fresh folder, so both
// starts of a pair see the same machine load.
void BM_WarmOverColdStart(benchmark::State& state) {
  const fs::path document = LargeDocument(static_cast<int>(state.range(0)), "warm-doc");
  std::ifstream in(document, std::ios::binary);
  const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const bool tagged = state.range(1) != 0;
  const std::string etag = "\"catalogue-1\"";
  std::atomic<int> bodies{0}, notModified{0};
  padshelf_test::LocalHttpServer server;
  server.Get("/config.json", [&](const httplib::Request& request, httplib::Response& response) {
    if (tagged) response.set_header("ETag", etag);
    if (tagged && request.get_header_value("If-None-Match") == etag) {
      response.status = 304;
      ++notModified;
      return;
    }
    // Not a compressible type: the test server would compress the megabytes anew for every answer
    // (seconds at brotli's top quality), where a real one serves a copy compressed once.
    response.set_content(body, "application/octet-stream");
    ++bodies;
  });
  server.ServeDirectory("/icons", (document.parent_path() / "icons").string());
  server.Start();
  const std::string url = server.Url("/config.json");
  const fs::path first = Temp("warm-first.txt"), second = Temp("warm-second.txt");
  WriteText(first, kScript);
  WriteText(second, kSecondStartScript);
  std::vector<double> cold, warm;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      const fs::path data = Temp("warm-data");
      fs::remove_all(data);
      const StartRun c = Start(url, data, first);
      const StartRun w = c.status == 0 ? Start(url, data, second) : c;
      fs::remove_all(data);
      if (c.status != 0 || w.status != 0) {
        const std::string why = "a start failed: " + c.output + w.output;
        return state.SkipWithError(why.c_str());
      }
      cold.push_back(c.ms);
      warm.push_back(w.ms);
    }
  }
  const double coldMs = bench::Median(cold), warmMs = bench::Median(warm);
  state.counters["cold_start_ms"] = coldMs;
  state.counters["warm_start_ms"] = warmMs;
  state.counters["warm_over_cold"] = warmMs / coldMs;
  state.counters["bodies_served"] = bodies.load();
  state.counters["answers_304"] = notModified.load();
  std::printf(
      "warm start / cold start at %lld records, %s: %.2f x (warm %.0f ms, cold %.0f ms; target <= 1.0 x)\n",
      static_cast<long long>(state.range(0)), tagged ? "revalidated (304)" : "sent again (200)",
      warmMs / coldMs, warmMs, coldMs);
  fs::remove(first);
  fs::remove(second);
  fs::remove_all(document.parent_path());
}
BENCHMARK(BM_WarmOverColdStart)
    ->Args({10'000, 1})
    ->Args({10'000, 0})
    ->Args({kRecords, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
