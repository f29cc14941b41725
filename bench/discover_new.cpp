// The new-since-last-visit pass: the identifiers of the list text stored before a start, and the
// records of this start's text whose identifiers are not among them. It should grow linearly with
// the records (Google Benchmark fits the complexity over 1,000 to 100,000 records a text).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/ListText.h"
#include "discover/NewRecords.h"

namespace {

// A catalogue list text of `count` records whose identifiers count up from `first`.
std::string ListText(int first, int count) {
  std::string text;
  for (int i = first; i < first + count; ++i) {
    const std::string id = "rec" + std::to_string(i);
    if (!text.empty()) text += '\n';
    text += id + ",Game " + id + ",com.example." + id + ",https://play.example/" + id +
            ",https://img.example/" + id + ".png,Acción,PEGI_12,4.5,FREE,JUEGO,FALSE";
  }
  return text;
}

// Two texts of n records; the second drops the first tenth of the records and adds as many new ones.
void BM_NewSinceLastVisit(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string before = ListText(0, n);
  const std::string now = ListText(n / 10, n);
  std::size_t fresh = 0;
  for (auto _ : state) {
    const std::string_view texts[] = {before};
    const padshelf::ListIdentifierSet known = padshelf::ListIdentifiers(texts);
    std::vector<std::string_view> ids;
    constexpr std::size_t kFields = padshelf::ListFormat<padshelf::Contenido>::kFields;
    padshelf::ScanListText<kFields>(
        now, [](std::string_view) {},
        [&](std::span<const std::string_view, kFields> fields) { ids.push_back(fields[0]); });
    fresh = padshelf::NewIdentifiers(known, ids).size();
    benchmark::DoNotOptimize(fresh);
  }
  state.SetComplexityN(n);
  state.counters["new_records"] = static_cast<double>(fresh);
  state.counters["ns_per_record"] = benchmark::Counter(
      2.0 * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["text_mib"] = static_cast<double>(before.size() + now.size()) / (1 << 20);
}
BENCHMARK(BM_NewSinceLastVisit)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
