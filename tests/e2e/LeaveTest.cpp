// The real padshelf binary: coins that the shop's video paid and the coins pop-up showed are in the
// store whichever way the app is left at once: the end of the script, Leave, the close button, or a
// signal or the close button while it runs in a real window (Xvfb).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunBinary.h"
#include "support/ShopVideoScript.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using padshelf_test::kFirstStartToShopCoins;

class LeaveTest : public ::testing::Test {
 protected:
  LeaveTest() { std::ofstream(dir_ / "config.json") << R"({"entries": {"monedasRewardShop": 250}})"; }

  // A run on `data`, windowed unless `headless`.
  std::vector<std::string> Args(const std::string& script, const fs::path& data, bool headless = false) {
    const fs::path file = dir_ / ("run" + std::to_string(++runs_) + ".script");
    std::ofstream(file) << script;
    std::vector<std::string> args{"--online",
                                  "--language",
                                  "English",
                                  "--data-dir",
                                  data.string(),
                                  "--config-url",
                                  "file://" + (dir_ / "config.json").string(),
                                  "--script",
                                  file.string()};
    if (headless) args.insert(args.begin(), "--headless");
    return args;
  }

  // The stored balance as the next start, offline and headless, finds it.
  std::string StoredCoins(const fs::path& data) {
    const auto next =
        padshelf_test::RunBinary(PADSHELF_BINARY, Args("frames 2\nexpect pref MONEDAS 550\n", data, true));
    return next.status == 0 ? "550" : next.output.substr(next.output.rfind("preference"));
  }

  padshelf_test::TempDir temp_{"padshelf-e2e-leave"};
  const fs::path dir_ = temp_.path();
  int runs_ = 0;
};

TEST_F(LeaveTest, CoinsShownAsPaidAreStoredWhenTheScriptEndsOrTheUserLeavesAtOnce) {
  const struct Row {
    const char* name;
    const char* after;
  } rows[] = {
      {"the end of the script", ""},
      {"Leave from the menu, with the back key",
       "key back\nkey back\n"
       "press /Canvas/popupCortesiaSalir/popupCortesiaSalirPanel/LeaveConfirm\n"},
      {"the close button", "close\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path data = dir_ / row.name;
    const auto run = padshelf_test::RunBinary(
        PADSHELF_BINARY, Args(std::string(kFirstStartToShopCoins) + row.after, data, true));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(StoredCoins(data), "550");
  }
}

TEST_F(LeaveTest, ASignalOrTheCloseButtonInAWindowLeavesAsLeaveDoesWithTheCoinsStored) {
  padshelf_test::VirtualDisplay display;
  if (display.name().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  struct Run {
    const char* way;
    int signal;  // 0: the script closes the window
    const char* logged;
    fs::path data = {}, shown = {};
    padshelf_test::Child child = {};
  };
  std::vector<Run> runs = {
      {"SIGTERM", SIGTERM, "Terminated received; leaving after the pending stores"},
      {"SIGINT", SIGINT, "Interrupt received; leaving after the pending stores"},
      {"SIGHUP", SIGHUP, "Hangup received; leaving after the pending stores"},
      {"close", 0, "the window was closed; leaving after the pending stores"},
  };
  // Side by side, each in its own window and data folder: a windowed start takes real seconds.
  for (Run& run : runs) {
    run.data = dir_ / (std::string("data-") + run.way);
    run.shown = dir_ / (std::string("shown-") + run.way);
    run.child =
        padshelf_test::StartBinary(PADSHELF_BINARY,
                                   Args(std::string(kFirstStartToShopCoins) + "dump " + run.shown.string() +
                                            (run.signal ? "\n" : "\nclose\n") + "wait 60\n",
                                        run.data),
                                   {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"});
  }
  for (Run& run : runs) {
    SCOPED_TRACE(run.way);
    // The pop-up has said "+250"; the delayed store of the balance is 0.6 s away.
    if (!padshelf_test::WaitForFile(run.child, run.shown, 90s)) {
      ADD_FAILURE() << padshelf_test::Finish(run.child, 1s).output;
      continue;
    }
    if (run.signal) ::kill(run.child.pid, run.signal);
    const auto done = padshelf_test::Finish(run.child, 20s);
    EXPECT_NE(done.output.find(run.logged), std::string::npos) << done.output;
    EXPECT_EQ(StoredCoins(run.data), "550");
  }
}

}  // namespace
