// Idle CPU at an unchanged main menu, windowed: a headless first start accepts the policy, then
// padshelf opens its window on a virtual X server (Xvfb) on that data folder, reaches the menu and
// is left alone; its CPU time over ten seconds is the figure. Needs Xvfb (scripts/setup.sh).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A display number no X server uses yet.
int FreeDisplay() {
  for (int n = 90 + getpid() % 50;; ++n)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      return n;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("padshelf-idle-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string data = (dir / "data").string();
  const fs::path script = dir / "first-start.script";
  std::ofstream(script) << "until shown /Canvas/pantallaPolitica 20\n"
                           "press /Canvas/pantallaPolitica/PolicyAccept\n"
                           "until shown /Canvas/pantallaMenu 10\n";
  if (bench::TimeRun({PADSHELF_BINARY, "--headless", "--offline", "--data-dir", data, "--script",
                      script.string()}) < 0) {
    std::fprintf(stderr, "idle: the headless first start did not reach the menu\n");
    return 1;
  }
  const int display = FreeDisplay();
  const std::string name = ":" + std::to_string(display);
  const pid_t xvfb = bench::Spawn({"Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  if (xvfb < 0) {
    std::fprintf(stderr, "idle: cannot start Xvfb (install it with scripts/setup.sh)\n");
    return 1;
  }
  for (int i = 0; i < 50 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(display)); ++i)
    std::this_thread::sleep_for(100ms);
  const pid_t app = bench::Spawn({PADSHELF_BINARY, "--offline", "--data-dir", data},
                                 {"DISPLAY=" + name, "SDL_AUDIODRIVER=dummy"});
  int status = 1;
  if (app > 0) {
    std::this_thread::sleep_for(10s);  // logo, loading bar, menu
    const double before = bench::CpuSeconds(app);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(10s);
    const double used = bench::CpuSeconds(app) - before;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (before >= 0 && used >= 0) {
      std::printf("idle CPU at an unchanged menu, windowed (Xvfb): %.2f %% of a core (target under 3 %%)\n",
                  100 * used / wall);
      status = 0;
    }
    kill(app, SIGTERM);
    bench::Wait(app);
  }
  kill(xvfb, SIGTERM);
  bench::Wait(xvfb);
  fs::remove_all(dir);
  return status;
}
