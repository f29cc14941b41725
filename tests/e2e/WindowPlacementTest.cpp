// The real binary in a window on an X server of its own: full screen switched with F11, and the
// window's size, place and full-screen choice kept in the preferences store for the next start,
// with --windowed over the stored choice, a place off every display given up for the centre and a
// size larger than the display shrunk to it;
// the help bar shows after the pad and hides after a click.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/SqlitePreferences.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Stored {
  int fullscreen, width, height, x, y;
  friend bool operator==(const Stored&, const Stored&) = default;
};

void PrintTo(const Stored& s, std::ostream* os) {
  *os << "{fullscreen " << s.fullscreen << ", " << s.width << " x " << s.height << " at " << s.x << ", "
      << s.y << "}";
}

class WindowPlacementTest : public ::testing::Test {
 protected:
  void Store(const fs::path& data, const Stored& s) {
    auto prefs = platform::SqlitePreferences::Open((data / "prefs.sqlite").string());
    ASSERT_TRUE(prefs) << prefs.error().message;
    (*prefs)->SetInt("padshelf.window.fullscreen", s.fullscreen);
    (*prefs)->SetInt("padshelf.window.width", s.width);
    (*prefs)->SetInt("padshelf.window.height", s.height);
    (*prefs)->SetInt("padshelf.window.x", s.x);
    (*prefs)->SetInt("padshelf.window.y", s.y);
  }
  Stored Read(const fs::path& data) {
    auto prefs = platform::SqlitePreferences::Open((data / "prefs.sqlite").string());
    if (!prefs) return {-1, -1, -1, -1, -1};
    auto& p = **prefs;
    return {p.GetInt("padshelf.window.fullscreen", -1), p.GetInt("padshelf.window.width", -1),
            p.GetInt("padshelf.window.height", -1), p.GetInt("padshelf.window.x", -1),
            p.GetInt("padshelf.window.y", -1)};
  }
  padshelf_test::Child Start(const std::string& script, const fs::path& data,
                             std::vector<std::string> extra = {}) {
    const fs::path file = dir_ / ("run" + std::to_string(++runs_) + ".script");
    std::ofstream(file) << script;
    std::vector<std::string> args{"--offline",   "--language", "English",    "--data-dir",
                                  data.string(), "--script",   file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return padshelf_test::StartBinary(PADSHELF_BINARY, args,
                                      {"DISPLAY=" + display_.name(), "SDL_AUDIODRIVER=dummy"});
  }

  padshelf_test::VirtualDisplay display_;
  padshelf_test::TempDir temp_{"padshelf-e2e-window"};
  const fs::path dir_ = temp_.path();
  int runs_ = 0;
};

TEST_F(WindowPlacementTest, SizePlaceAndFullScreenSurviveARestart) {
  if (display_.name().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  const fs::path kept = dir_ / "kept", lost = dir_ / "lost", tall = dir_ / "tall";
  Store(kept, {0, 600, 700, 40, 50});
  Store(lost, {1, 600, 700, 5000, 5000});  // a display that is gone
  Store(tall, {0, 600, 3000, 10, 0});      // from a larger display than this 1280 x 1024 one
  // Side by side: each windowed start takes real seconds.
  auto first = Start(R"(frames 5
expect log "window: windowed 600 x 700 at 40, 50"
key f11
frames 5
expect log "window: full screen"
)",
                     kept);
  auto windowed = Start(R"(frames 5
expect log "is on no connected display; the window opens centred"
expect log "window: windowed 600 x 700 at 340, 162"
)",
                        lost, {"--windowed"});
  auto shrunk = Start(R"(frames 5
expect log "window: windowed 600 x 1024 at 10, 0"
)",
                      tall);
  const auto firstDone = padshelf_test::Finish(first, 90s);
  ASSERT_EQ(firstDone.status, 0) << firstDone.output;
  EXPECT_EQ(Read(kept), (Stored{1, 600, 700, 40, 50})) << "full screen, with the window's own size and place";
  const auto windowedDone = padshelf_test::Finish(windowed, 90s);
  EXPECT_EQ(windowedDone.status, 0) << windowedDone.output;
  EXPECT_EQ(Read(lost), (Stored{0, 600, 700, 340, 162})) << "--windowed wins; the centre is kept";
  const auto shrunkDone = padshelf_test::Finish(shrunk, 90s);
  EXPECT_EQ(shrunkDone.status, 0) << shrunkDone.output;

  // The next start opens full screen; F11 gives the window back where it was. On the way the help
  // bar shows after the pad and hides after a click.
  const std::string pad = (dir_ / "pad.json").string(), clicked = (dir_ / "clicked.json").string();
  auto second = Start(R"(frames 5
expect log "window: full screen"
until shown /Canvas/pantallaPolitica 20
key down
frames 3
dump )" + pad + R"(
press /Canvas/pantallaPolitica/PolicyAccept
frames 3
dump )" + clicked + R"(
key f11
frames 5
expect log "window: windowed 600 x 700 at 40, 50"
)",
                      kept);
  const auto secondDone = padshelf_test::Finish(second, 90s);
  EXPECT_EQ(secondDone.status, 0) << secondDone.output;
  EXPECT_EQ(Read(kept), (Stored{0, 600, 700, 40, 50}));
  const auto padDump = nlohmann::json::parse(std::ifstream(pad));
  EXPECT_TRUE(padDump["focus"].is_string());
  EXPECT_FALSE(padDump["help"].empty());
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(clicked))["help"], nlohmann::json::array());
}

}  // namespace
