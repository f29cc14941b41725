// padshelf-check on a 100,000-record document (about 19 MB of list text), without --fetch: the
// checks in process (JSON, keys, every record and link, ratings, identifiers) and the real binary
// from start to exit. The target is under 1 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "support/LargeCatalogue.h"
#include "support/RunBinary.h"
#include "tools/padshelf-check/DocumentCheck.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 100'000;

fs::path Folder() {
  return fs::temp_directory_path() / ("padshelf-bench-check-" + std::to_string(::getpid()));
}

// The document, its links repeating the sample's 62 or each record's own.
fs::path LargeFile(bool distinctLinks) {
  const fs::path path = Folder() / (distinctLinks ? "distinct.json" : "config.json");
  if (!fs::exists(path)) {
    const fs::path sample = fs::path(PADSHELF_SOURCE_DIR) / "assets" / "sample";
    fs::create_directories(Folder());
    std::ofstream(path, std::ios::binary)
        << padshelf_bench::LargeCatalogueDocument((sample / "config.json").string(), kRecords, distinctLinks)
               .dump();
  }
  return path;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_CheckLargeDocument(benchmark::State& state) {
  const fs::path file = LargeFile(state.range(0) != 0);
  const std::string body = Read(file);
  std::size_t findings = 0, records = 0;
  for (auto _ : state) {
    const auto result = padshelf::check::CheckDocument(body, "config.json", "file://" + file.string());
    findings = result.report.findings.size();
    records = result.lists.games.size();
    benchmark::DoNotOptimize(findings);
  }
  state.counters["records"] = static_cast<double>(records);
  state.counters["findings"] = static_cast<double>(findings);
  state.counters["MiB"] = static_cast<double>(body.size()) / (1024.0 * 1024.0);
}
// Argument: 0 the sample's links repeated, 1 every record's own links.
BENCHMARK(BM_CheckLargeDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckLargeDocumentBinary(benchmark::State& state) {
  const fs::path file = LargeFile(state.range(0) != 0);
  int status = -1;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    const auto run = padshelf_test::RunBinary(PADSHELF_CHECK_BINARY, {file.string()});
    status = run.status;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
  state.counters["exit"] = status;
}
BENCHMARK(BM_CheckLargeDocumentBinary)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}
