// Start to first frame: padshelf started headless on the bundled catalogue, run to its first
// drawn frame (a screenshot reads it) and quit, against the floor of a process that initialises
// SDL, draws one frame and exits. Medians of five runs after one warm-up each; prints the ratio.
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
  const std::vector<std::string> floor = {SDL_FLOOR};
  std::vector<double> appTimes, floorTimes;
  for (int i = 0; i < 6; ++i) {
    const double a = bench::TimeRun(app);
    const double f = bench::TimeRun(floor);
    if (a < 0 || f < 0) {
      std::fprintf(stderr, "start: a run failed (padshelf %s, floor %s)\n", a < 0 ? "failed" : "ok",
                   f < 0 ? "failed" : "ok");
      return 1;
    }
    if (i == 0) continue;  // warm-up: file cache, first data folder
    appTimes.push_back(a);
    floorTimes.push_back(f);
  }
  fs::remove_all(dir);
  const double a = bench::Median(appTimes), f = bench::Median(floorTimes);
  std::printf("start to first frame: padshelf %.1f ms, SDL floor %.1f ms: %.2f x (target <= 5 x)\n", a * 1e3,
              f * 1e3, a / f);
  return 0;
}
