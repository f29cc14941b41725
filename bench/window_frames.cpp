// Time between presented frames of the real window on a virtual X server (Xvfb) while a script
// scrolls the catalogue list with the wheel and while it types a search, on 100 and 10,000 entries
// side by side in one run. The app writes each present's time (PADSHELF_FRAME_LOG); the figure is
// the median and p99 interval of the frames after the script's last quiet second. Needs Xvfb.
// Usage: bench_window_frames [ROUNDS] (5 by default)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "support/WindowedRun.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kList =
    "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Vista";
constexpr const char* kSearch = "/Canvas/popupAppGames/popupAppGamesHeader/SearchButton";
constexpr int kNotches = 60;      // wheel notches a scroll run sends
constexpr int kNotchPixels = 40;  // pixels each moves the list
// Typed a character a frame, each narrowing the list further.
constexpr const char* kQuery = "rift runner 12";
// A quiet second before the measured part: the frames after the last gap this long are measured.
constexpr long long kQuietMicros = 700'000;

// To the open list with its icons shown, then a quiet wait.
std::string Opening() {
  return std::string("until shown /Canvas/pantallaMenu 60\n") +
         "press /Canvas/pantallaMenu/MenuCatalogue\n"
         "until shown " +
         kList + " 60\nwait 3\n";
}

std::string ScrollScript() {
  std::string s = Opening() + "wait 1.5\n";
  for (int i = 0; i < kNotches; ++i)
    s += std::string("scroll ") + kList + " " + std::to_string(kNotchPixels) + "\n";
  return s;
}

std::string SearchScript() {
  std::string s = Opening() + "press " + kSearch + "\nwait 1.5\n";
  for (const char c : std::string(kQuery)) s += std::string("type \"") + c + "\"\n";
  return s;
}

struct Frames {
  std::vector<double> intervals;  // milliseconds between the presents after the log's last quiet gap
  std::vector<double> work;       // milliseconds of each of those frames' work, before its present
};

// The log's lines: a present's time and its frame's work, in microseconds (older logs: the time).
Frames ReadLog(const fs::path& log) {
  std::ifstream in(log);
  std::vector<long long> t, work;
  for (std::string line; std::getline(in, line);) {
    long long a = 0, b = -1;
    if (std::sscanf(line.c_str(), "%lld %lld", &a, &b) < 1) continue;
    t.push_back(a);
    work.push_back(b);
  }
  std::size_t from = 0;
  for (std::size_t i = 1; i < t.size(); ++i)
    if (t[i] - t[i - 1] >= kQuietMicros) from = i;
  Frames out;
  for (std::size_t i = from + 1; i < t.size(); ++i) {
    out.intervals.push_back(static_cast<double>(t[i] - t[i - 1]) / 1000.0);
    if (work[i] >= 0) out.work.push_back(static_cast<double>(work[i]) / 1000.0);
  }
  return out;
}

double Percentile(std::vector<double> v, double share) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto at = static_cast<std::size_t>(std::ceil(share * static_cast<double>(v.size()))) - 1;
  return v[std::min(at, v.size() - 1)];
}

// The app under test: PADSHELF_BENCH_BINARY (another build, to compare) or this build's.
std::string Binary() {
  const char* other = std::getenv("PADSHELF_BENCH_BINARY");
  return other && *other ? other : PADSHELF_BINARY;
}

struct Case {
  int records;
  std::string data;
  std::string config;
};

// One windowed run of `script`; the frames it measured (none when it failed).
Frames Run(const std::string& display, const Case& c, const fs::path& dir, const std::string& name,
           const std::string& script) {
  const fs::path scriptFile = dir / (name + ".script"), log = dir / (name + ".frames");
  std::ofstream(scriptFile) << script;
  fs::remove(log);
  const double took = bench::TimeRun(
      {Binary(), "--data-dir", c.data, "--config-url", "file://" + c.config, "--script", scriptFile.string()},
      {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "PADSHELF_FRAME_LOG=" + log.string()});
  if (took < 0) {
    std::fprintf(stderr, "window_frames: the %s run on %d entries failed\n", name.c_str(), c.records);
    return {};
  }
  return ReadLog(log);
}

bool FirstStart(const fs::path& dir, const Case& c) {
  const fs::path script = dir / "first-start.script";
  std::ofstream(script) << "until shown /Canvas/pantallaPolitica 30\n"
                           "press /Canvas/pantallaPolitica/PolicyAccept\n"
                           "until shown /Canvas/pantallaMenu 30\n";
  return bench::TimeRun({Binary(), "--headless", "--data-dir", c.data, "--config-url", "file://" + c.config,
                         "--script", script.string()}) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const fs::path dir = fs::temp_directory_path() / ("padshelf-frames-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::vector<Case> cases;
  for (int records : {100, 10'000}) {
    const fs::path folder = dir / std::to_string(records);
    cases.push_back({records, (folder / "data").string(),
                     padshelf_bench::GrownCatalogue(folder / "doc", records).string()});
    if (!FirstStart(dir, cases.back())) {
      std::fprintf(stderr, "window_frames: the headless first start on %d entries did not reach the menu\n",
                   records);
      return 1;
    }
  }
  const int number = padshelf_bench::FreeDisplay(150);
  const std::string display = ":" + std::to_string(number);
  const pid_t xvfb = bench::Spawn({"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  if (xvfb < 0) {
    std::fprintf(stderr, "window_frames: cannot start Xvfb (install it with scripts/setup.sh)\n");
    return 1;
  }
  for (int i = 0; i < 50 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(number)); ++i)
    std::this_thread::sleep_for(100ms);

  const std::vector<std::pair<std::string, std::string>> phases{{"scroll", ScrollScript()},
                                                                {"search", SearchScript()}};
  // Per phase and size, each round's median and p99 interval and median frame work.
  struct Figure {
    double median, p99, work;
  };
  std::map<std::pair<std::string, int>, std::vector<Figure>> figures;
  int status = 0;
  for (int r = 0; r < rounds; ++r) {
    for (const auto& [name, script] : phases) {
      for (const Case& c : cases) {
        const Frames f = Run(display, c, dir, name, script);
        const std::vector<double>& v = f.intervals;
        if (v.empty()) {
          status = 1;
          continue;
        }
        const Figure fig{Percentile(v, 0.5), Percentile(v, 0.99), Percentile(f.work, 0.5)};
        figures[{name, c.records}].push_back(fig);
        std::printf("round %d %-6s %6d entries: %3zu frames, median %6.2f ms, p99 %6.2f ms, work %6.2f ms\n",
                    r + 1, name.c_str(), c.records, v.size(), fig.median, fig.p99, fig.work);
        std::fflush(stdout);
      }
    }
  }
  std::printf(
      "\nmedians over %d rounds of the per-run median and p99 frame intervals (and the median work"
      " of a frame, its start to its present, without the wait for the display):\n",
      rounds);
  for (const auto& [name, script] : phases) {
    double median[2] = {0, 0}, p99[2] = {0, 0}, work[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      std::vector<double> m, p, w;
      for (const Figure& f : figures[{name, cases[static_cast<std::size_t>(i)].records}]) {
        m.push_back(f.median);
        p.push_back(f.p99);
        w.push_back(f.work);
      }
      median[i] = bench::Median(m);
      p99[i] = bench::Median(p);
      work[i] = bench::Median(w);
    }
    std::printf(
        "%-6s 100: median %6.2f ms p99 %6.2f ms work %5.2f ms | 10,000: median %6.2f ms p99 %6.2f ms work "
        "%5.2f ms"
        " | ratio %.2f x (work %.2f x)\n",
        name.c_str(), median[0], p99[0], work[0], median[1], p99[1], work[1],
        median[0] > 0 ? median[1] / median[0] : 0.0, work[0] > 0 ? work[1] / work[0] : 0.0);
  }
  kill(xvfb, SIGTERM);
  bench::Wait(xvfb);
  fs::remove_all(dir);
  return status;
}
