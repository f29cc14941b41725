// Start to first frame: padshelf started headless on the bundled catalogue, run to its first
// drawn frame (a screenshot saves it) and quit, against the floor of a process that initialises
// SDL, draws one frame and exits, once saving that frame as padshelf does and once not. Medians of
// five runs after one warm-up each; prints both ratios.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace fs = std::filesystem;

int main() {
  const fs::path dir = fs::temp_directory_path() / ("padshelf-start-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path script = dir / "first-frame.script";
  std::ofstream(script) << "frames 1\nscreenshot " << (dir / "first.png").string() << "\n";
  const std::vector<std::string> app = {PADSHELF_BINARY,         "--headless", "--offline",    "--data-dir",
                                        (dir / "data").string(), "--script",   script.string()};
  const std::vector<std::string> floorSaving = {SDL_FLOOR, (dir / "floor.png").string()};
  const std::vector<std::string> floor = {SDL_FLOOR};
  std::vector<double> appTimes, savingTimes, floorTimes;
  for (int i = 0; i < 6; ++i) {
    const double a = bench::TimeRun(app);
    const double s = bench::TimeRun(floorSaving);
    const double f = bench::TimeRun(floor);
    if (a < 0 || s < 0 || f < 0) {
      std::fprintf(stderr, "start: a run failed (padshelf %s, floor %s)\n", a < 0 ? "failed" : "ok",
                   s < 0 || f < 0 ? "failed" : "ok");
      return 1;
    }
    if (i == 0) continue;  // warm-up: file cache, first data folder
    appTimes.push_back(a);
    savingTimes.push_back(s);
    floorTimes.push_back(f);
  }
  fs::remove_all(dir);
  const double a = bench::Median(appTimes), s = bench::Median(savingTimes), f = bench::Median(floorTimes);
  std::printf(
      "start to first frame: padshelf %.1f ms; SDL floor saving its frame %.1f ms: %.2f x "
      "(target <= 5 x); floor without saving %.1f ms: %.2f x\n",
      a * 1e3, s * 1e3, a / s, f * 1e3, a / f);
  return 0;
}
