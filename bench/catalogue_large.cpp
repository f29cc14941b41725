// Start to the main menu of the real binary (headless, a second start on the same data folder) with
// the bundled sample catalogue and with a 100,000-record catalogue (about 19 MB of list text), and
// the largest resident memory of each run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/LargeCatalogue.h"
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
fs::path LargeDocument(int records) {
  const fs::path sample = fs::path(PADSHELF_SOURCE_DIR) / "assets" / "sample";
  const nlohmann::json document =
      padshelf_bench::LargeCatalogueDocument((sample / "config.json").string(), records);
  const fs::path folder = Temp("doc");
  fs::create_directories(folder);
  fs::remove(folder / "icons");
  fs::create_directory_symlink(sample / "icons", folder / "icons");
  WriteText(folder / "config.json", document.dump());
  return folder / "config.json";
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
      PADSHELF_BINARY,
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
    state.counters["sample_start_ms"] = small.ms;
    state.counters["large_start_ms"] = big.ms;
    state.counters["large_over_sample_ms"] = big.ms - small.ms;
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

}  // namespace

BENCHMARK_MAIN();
