// Resident memory of a 10,000-entry catalogue list whose entries link 73 distinct icons, with the
// icons arriving against the same list with every icon failing (HTTP 404); and of a 200-entry list
// whose icons are distinct pictures at the pixel cap (4096 x 4096), under the picture budget, scrolled
// down and back. Each case runs in a child process of its own (this program again), so none inherits
// another's heap.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/ui/ScrollRect.h"
#include "support/CappedPictures.h"
#include "support/IconScene.h"
#include "support/RunBinary.h"

using namespace bench_support;

namespace {

constexpr int kEntries = 10'000;
constexpr int kDistinct = 73;
constexpr std::string_view kChildFlag = "--icon-memory-child=";

// The second number in statm is the count of resident pages, so it is scaled by the page size:
// 25,600 pages of 4,096 bytes give 100 MiB.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The child: "icons:PORT" or "failing:PORT". Prints "resident MIB arrived N failed N".
int RunChild(std::string_view what) {
  const bool icons = what.starts_with("icons:");
  const std::string base = "http://127.0.0.1:" + std::string(what.substr(what.find(':') + 1));
  std::vector<std::string> links;
  // The names repeat every 73 entries: entry 73 links 0.png again, and each icon is shared by 136
  // or 137 entries.
  for (int i = 0; i < kEntries; ++i)
    links.push_back(base + (icons ? "/icons/" : "/missing/") + std::to_string(i % kDistinct) + ".png");
  platform::HttpSettings settings;
  settings.maxParallel = 8;
  IconScene scene(links, settings);
  if (!scene.error.empty()) {
    std::cerr << scene.error << "\n";
    return 1;
  }
  const IconScene::Run run = scene.OpenAndWait(false, std::chrono::seconds(120));
  scene.IdleFrames(10);
  // Memory is read while the scene is still alive, after ten more frames, so the whole list
  // counts.
  std::cout << "resident " << ResidentMiB() << " arrived " << run.arrived << " failed " << run.failed << "\n";
  return 0;
}

// The capped child: "capped:PORT". Opens the list, lets the pictures arrive, scrolls to the middle
// and back, and prints "resident MIB peak MIB decoded MIB shown N" (decoded: the budget's own peak).
int RunCappedChild(std::string_view port) {
  const std::string base = "http://127.0.0.1:" + std::string(port);
  IconScene scene(CappedLinks(base), platform::HttpSettings{}, Line::App);
  if (!scene.error.empty()) {
    std::cerr << scene.error << "\n";
    return 1;
  }
  scene.manager->InstanciaPlantilla();
  auto settle = [&] { SettlePictures(scene, [&] { scene.IdleFrames(1); }); };
  settle();
  auto* view = scene.manager->plantillaMuestra->GetComponentInChildren<engine::ScrollRect>(true);
  view->SetVerticalNormalizedPosition(0.5f);
  settle();
  view->SetVerticalNormalizedPosition(1.0f);
  settle();
  std::cout << "resident " << ResidentMiB() << " peak " << StatusMiB("VmHWM:") << " decoded "
            << static_cast<double>(scene.http->pictureUse().peak) / (1024.0 * 1024.0) << " shown "
            << ShownCapped(scene) << "\n";
  return 0;
}

struct ChildReport {
  double residentMiB = 0;
  int arrived = 0;
  int failed = 0;
  std::string output;
};

// A failed child, or one without a result line, leaves the counts at zero. The caller's check then
// rejects the run and shows the kept output.
ChildReport RunCase(const char* self, const std::string& what) {
  const auto result = padshelf_test::RunBinary(self, {std::string(kChildFlag) + what});
  ChildReport report;
  report.output = result.output;
  // The search runs from the end, so earlier output holding the same word is passed over.
  const std::size_t at = result.output.rfind("resident ");
  if (result.status != 0 || at == std::string::npos) return report;
  std::istringstream line(result.output.substr(at));
  std::string word;
  // The labels are swallowed by `word`: "resident 210.5 arrived 10000 failed 0" gives 210.5, 10000
  // and 0.
  line >> word >> report.residentMiB >> word >> report.arrived >> word >> report.failed;
  return report;
}

const char* g_self = nullptr;

void BM_IconMemoryShowingVsFailing(benchmark::State& state) {
  // The server lives in this process, so its memory stays out of both children's figures.
  IconServer server(kDistinct);
  const std::string port = std::to_string(server.server.port());
  for (auto _ : state) {
    const ChildReport failing = RunCase(g_self, "failing:" + port);
    const ChildReport showing = RunCase(g_self, "icons:" + port);
    // Each case must reach its own full count, otherwise the ratio would compare unfinished lists.
    if (showing.arrived != kEntries || failing.failed != kEntries) {
      const std::string why = "a child did not finish: " + showing.output + failing.output;
      return state.SkipWithError(why.c_str());
    }
    state.counters["resident_icons_mib"] = showing.residentMiB;
    state.counters["resident_failing_mib"] = failing.residentMiB;
    state.counters["icons_vs_failing"] = showing.residentMiB / failing.residentMiB;
  }
}
BENCHMARK(BM_IconMemoryShowingVsFailing)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The decoded pictures against the budget in a headless child without a renderer, so without
// textures (bench_window_memory counts those).
void BM_CappedPicturesDecodedWithoutRenderer(benchmark::State& state) {
  const CappedPictureServer server;
  const double budgetMiB =
      static_cast<double>(platform::HttpSettings{}.pictureBudgetBytes) / (1024.0 * 1024.0);
  for (auto _ : state) {
    const auto result = padshelf_test::RunBinary(
        g_self, {std::string(kChildFlag) + "capped:" + std::to_string(server.port())});
    const std::size_t at = result.output.rfind("resident ");
    if (result.status != 0 || at == std::string::npos)
      return state.SkipWithError(("the child did not finish: " + result.output).c_str());
    std::istringstream line(result.output.substr(at));
    std::string word;
    double resident = 0, peak = 0, decoded = 0;
    int shown = 0;
    line >> word >> resident >> word >> peak >> word >> decoded >> word >> shown;
    state.counters["resident_mib"] = resident;
    state.counters["peak_resident_mib"] = peak;
    state.counters["decoded_peak_mib"] = decoded;
    state.counters["budget_mib"] = budgetMiB;
    state.counters["pictures_shown"] = shown;
  }
}
BENCHMARK(BM_CappedPicturesDecodedWithoutRenderer)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kChildFlag)) {
      const std::string_view what = arg.substr(kChildFlag.size());
      return what.starts_with("capped:") ? RunCappedChild(what.substr(7)) : RunChild(what);
    }
  }
  g_self = "/proc/self/exe";
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
