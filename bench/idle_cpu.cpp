// Idle CPU of the windowed app on a virtual X server (Xvfb): at an unchanged main menu, and with a
// 10,000-entry catalogue list open (opened with a click the X server's test extension sends). A
// headless first start accepts the policy on the same data folder; the figure is the app's CPU time
// over ten seconds once it has settled. Needs Xvfb (scripts/setup.sh).
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "support/WindowedRun.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
constexpr int kWindowWidth = 540, kWindowHeight = 960;  // the window's default size, centred
// The middle of /Canvas/pantallaMenu/MenuCatalogue in window points: anchored to the top centre,
// 460 x 96, from 360 points below the top.
constexpr int kCatalogueX = 270, kCatalogueY = 360 + 48;

// A left click at a screen point through the XTest extension, loaded at run time so that the
// benchmark needs no X development files. False when a library or the display is missing.
bool Click(const std::string& display, int x, int y) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  if (!x11 || !xtst) return false;
  using Open = void* (*)(const char*);
  using Close = int (*)(void*);
  using Motion = int (*)(void*, int, int, int, unsigned long);
  using Button = int (*)(void*, unsigned, int, unsigned long);
  auto open = reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay"));
  auto flush = reinterpret_cast<Close>(dlsym(x11, "XFlush"));
  auto close = reinterpret_cast<Close>(dlsym(x11, "XCloseDisplay"));
  auto motion = reinterpret_cast<Motion>(dlsym(xtst, "XTestFakeMotionEvent"));
  auto button = reinterpret_cast<Button>(dlsym(xtst, "XTestFakeButtonEvent"));
  void* d = open && flush && close && motion && button ? open(display.c_str()) : nullptr;
  if (!d) return false;
  motion(d, -1, x, y, 0);
  flush(d);
  std::this_thread::sleep_for(300ms);
  button(d, 1, 1, 0);
  flush(d);
  std::this_thread::sleep_for(100ms);
  button(d, 1, 0, 0);
  flush(d);
  close(d);
  return true;
}

struct Idle {
  double percent = -1;    // of a core, over the measured seconds
  double settleCpu = -1;  // CPU seconds before them (reaching the menu, opening the list)
};

// Starts the windowed app on `data` with `extra` arguments, lets it settle for `settle` (clicking the
// catalogue button first when `openList`), then measures ten seconds.
Idle Measure(const std::string& display, const std::string& data, const std::vector<std::string>& extra,
             bool openList, std::chrono::seconds settle) {
  std::vector<std::string> argv{PADSHELF_BINARY, "--data-dir", data};
  argv.insert(argv.end(), extra.begin(), extra.end());
  const pid_t app = bench::Spawn(argv, {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"});
  Idle idle;
  if (app <= 0) return idle;
  std::this_thread::sleep_for(10s);  // logo, loading bar, menu
  if (openList) {
    const int left = (kScreenWidth - kWindowWidth) / 2, top = (kScreenHeight - kWindowHeight) / 2;
    if (!Click(display, left + kCatalogueX, top + kCatalogueY)) {
      std::fprintf(stderr, "idle: cannot click through the X test extension\n");
    }
    std::this_thread::sleep_for(settle);
  }
  const double before = bench::CpuSeconds(app);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(10s);
  const double used = bench::CpuSeconds(app) - before;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (before >= 0 && used >= 0) {
    idle.percent = 100 * used / wall;
    idle.settleCpu = before;
  }
  kill(app, SIGTERM);
  bench::Wait(app);
  return idle;
}

// The headless first start that accepts the policy and reaches the menu.
bool FirstStart(const fs::path& dir, const std::string& data, const std::vector<std::string>& extra) {
  const fs::path script = dir / "first-start.script";
  std::ofstream(script) << "until shown /Canvas/pantallaPolitica 20\n"
                           "press /Canvas/pantallaPolitica/PolicyAccept\n"
                           "until shown /Canvas/pantallaMenu 10\n";
  std::vector<std::string> argv{PADSHELF_BINARY, "--headless",   "--data-dir", data,
                                "--script",      script.string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return bench::TimeRun(argv) >= 0;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("padshelf-idle-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string menuData = (dir / "menu").string(), listData = (dir / "list").string();
  const std::vector<std::string> offline{"--offline"};
  const std::vector<std::string> large{
      "--config-url", "file://" + padshelf_bench::GrownCatalogue(dir / "doc", 10'000).string()};
  if (!FirstStart(dir, menuData, offline) || !FirstStart(dir, listData, large)) {
    std::fprintf(stderr, "idle: the headless first start did not reach the menu\n");
    return 1;
  }
  const int number = padshelf_bench::FreeDisplay(90);
  const std::string display = ":" + std::to_string(number);
  const pid_t xvfb = bench::Spawn({"Xvfb", display, "-screen", "0",
                                   std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                                   "-nolisten", "tcp"});
  if (xvfb < 0) {
    std::fprintf(stderr, "idle: cannot start Xvfb (install it with scripts/setup.sh)\n");
    return 1;
  }
  for (int i = 0; i < 50 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(number)); ++i)
    std::this_thread::sleep_for(100ms);
  int status = 0;
  const Idle menu = Measure(display, menuData, offline, false, 0s);
  if (menu.percent >= 0) {
    std::printf("idle CPU at an unchanged menu, windowed (Xvfb): %.2f %% of a core (target under 3 %%)\n",
                menu.percent);
  } else {
    status = 1;
  }
  const Idle list = Measure(display, listData, large, true, 30s);
  if (list.percent >= 0) {
    std::printf(
        "idle CPU with a 10,000-entry list open, windowed (Xvfb): %.2f %% of a core (target under 3 %%; "
        "%.1f CPU s to reach the menu and open the list)\n",
        list.percent, list.settleCpu);
  } else {
    status = 1;
  }
  kill(xvfb, SIGTERM);
  bench::Wait(xvfb);
  fs::remove_all(dir);
  return status;
}
