// The real padshelf binary killed with SIGKILL at random moments of a first start and of an update
// run (new list texts and remote values, a filter unlocked by a watched video, another language).
// After each kill the next start opens every store without moving anything aside, and every stored
// value is the one from before the run or the one a whole run leaves, coins and unlocks included; the
// list texts of one document are all old or all new. PADSHELF_CRASH_KILLS sets the number of kills
// (default 20; `make soak` runs a few hundred). Runs in a real window (Xvfb) are killed between the
// moment the coins pop-up says "+250" and the shop's delayed store: the coins are stored all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RunBinary.h"
#include "support/ShopVideoScript.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kFirstStart = R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
wait 1
)";

constexpr const char* kUpdate = R"(
until shown /Canvas/pantallaMenu 20
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
press /Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Filtros/FiltroGratis
frames 2
press /Canvas/popupReward/popupRewardPanel/RewardWatch
until shown /AdOverlay/Rewarded 2
wait 5.5
press-call IniciandoApp.PopupAbre "/Canvas/popupIdiomas"
press-call IniciandoApp.CambiandoIdioma "Japanese"
wait 1
)";

using Prefs = std::map<std::string, json>;

// What a run may leave at any moment: the state after each whole command of its script.
struct Allowed {
  std::vector<Prefs> states;
  std::set<std::string> active;
};

// Keys written together: the catalogue's three lists, and the two video lists.
const std::vector<std::vector<std::string>> kTogether = {{"listaAppsNew", "listaVrNew", "listaEmulatorsNew"},
                                                         {"listaVideosGamepad", "listaVideosEmulators"}};

int Kills() {
  const char* text = std::getenv("PADSHELF_CRASH_KILLS");
  return text && *text ? std::max(1, std::atoi(text)) : 20;
}

class CrashConsistencyTest : public ::testing::Test {
 protected:
  CrashConsistencyTest() {
    dir_ = fs::temp_directory_path() / ("padshelf-e2e-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The update's document: every list one record shorter; its icons are the sample's.
    std::ifstream in(PADSHELF_SOURCE_DIR "/assets/sample/config.json");
    json document = json::parse(in);
    json& entries = document.contains("entries") ? document["entries"] : document;
    for (const auto& group : kTogether) {
      for (const std::string& key : group) {
        std::string text = entries[key].get<std::string>();
        entries[key] = text.substr(0, text.rfind('\n'));
      }
    }
    entries["monedasRewardShop"] = 777;
    std::ofstream(dir_ / "update.json") << document.dump();
    fs::create_directory_symlink(PADSHELF_SOURCE_DIR "/assets/sample/icons", dir_ / "icons");
  }
  ~CrashConsistencyTest() override { fs::remove_all(dir_); }

  // Runs a script on a data folder; with a limit the run is killed then (SIGKILL).
  padshelf_test::RunResult Run(const fs::path& data, const std::string& script, bool update,
                               std::chrono::milliseconds limit = std::chrono::seconds(120)) {
    const fs::path file = dir_ / ("run" + std::to_string(++runs_) + ".script");
    std::ofstream(file) << script;
    std::vector<std::string> args{"--headless",  "--online", "--data-dir",
                                  data.string(), "--script", file.string()};
    if (update) args.insert(args.end(), {"--config-url", "file://" + (dir_ / "update.json").string()});
    return padshelf_test::RunBinary(PADSHELF_BINARY, args, {}, limit);
  }

  // The next start, offline: it must open every store cleanly; gives the stored preferences.
  Prefs NextStart(const fs::path& data) {
    const fs::path dump = dir_ / "next.json";
    fs::remove(dump);
    const auto next = Run(data, "frames 3\ndump " + dump.string() + "\n", false);
    EXPECT_EQ(next.status, 0) << next.output;
    for (const char* damage : {"could not be read", "is damaged", "moved it aside"})
      EXPECT_EQ(next.output.find(damage), std::string::npos) << next.output;
    std::ifstream in(dump);
    const json state = json::parse(in, nullptr, false);
    if (state.is_discarded() || !state.contains("prefs")) {
      ADD_FAILURE() << "no state dump from the next start:\n" << next.output;
      return {};
    }
    return state["prefs"].get<Prefs>();
  }

  // The activated remote values as stored, or "" when there are none.
  std::string ActiveValues(const fs::path& data) {
    std::ifstream in(data / "remote-config-active.json");
    if (!in) return {};
    const json stored = json::parse(in, nullptr, false);
    EXPECT_FALSE(stored.is_discarded()) << "the activated values are not JSON";
    return stored.dump();
  }

  // The states the script's whole commands leave, from the data folder `start` (empty: none), each as
  // the next start finds it; the launch count is left out (a killed run may not have counted).
  Allowed AllowedAlong(const fs::path& start, const std::string& script, bool update);

  fs::path dir_;
  int runs_ = 0;
};

json At(const Prefs& prefs, const std::string& key) {
  const auto it = prefs.find(key);
  return it == prefs.end() ? json() : it->second;
}

// Every key holds a value of one of the allowed states, and each set of lists written together
// comes whole from one state.
void ExpectAllowed(const Prefs& seen, const Allowed& allowed, const std::string& trace) {
  std::set<std::string> keys;
  for (const auto& [key, value] : seen) keys.insert(key);
  for (const Prefs& state : allowed.states)
    for (const auto& [key, value] : state) keys.insert(key);
  for (const std::string& key : keys) {
    const json value = At(seen, key);
    const bool found = std::any_of(allowed.states.begin(), allowed.states.end(),
                                   [&](const Prefs& state) { return At(state, key) == value; });
    EXPECT_TRUE(found) << trace << ": " << key << " = " << value.dump().substr(0, 80);
  }
  for (const auto& group : kTogether) {
    const bool whole = std::any_of(allowed.states.begin(), allowed.states.end(), [&](const Prefs& state) {
      return std::all_of(group.begin(), group.end(),
                         [&](const std::string& key) { return At(state, key) == At(seen, key); });
    });
    EXPECT_TRUE(whole) << trace << ": " << group.front() << " and the lists stored with it mix two documents";
  }
}

std::vector<std::string> Commands(const std::string& script) {
  std::vector<std::string> lines;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

Allowed CrashConsistencyTest::AllowedAlong(const fs::path& start, const std::string& script, bool update) {
  Allowed allowed;
  const auto commands = Commands(script);
  for (std::size_t n = 0; n <= commands.size(); ++n) {
    std::string prefix;
    for (std::size_t i = 0; i < n; ++i) prefix += commands[i] + "\n";
    const fs::path data = dir_ / "prefix";
    fs::remove_all(data);
    if (!start.empty()) fs::copy(start, data, fs::copy_options::recursive);
    if (n > 0) {
      EXPECT_EQ(Run(data, prefix, update).status, 0) << prefix;
    }
    allowed.active.insert(ActiveValues(data));
    Prefs state = NextStart(data);
    state.erase("TimesLaunched");
    allowed.states.push_back(std::move(state));
  }
  return allowed;
}

TEST_F(CrashConsistencyTest, AKilledRunLeavesEveryValueOldOrNew) {
  const fs::path first = dir_ / "first";
  ASSERT_EQ(Run(first, kFirstStart, false).status, 0);
  const auto started = std::chrono::steady_clock::now();
  {
    const fs::path updated = dir_ / "updated";
    fs::copy(first, updated, fs::copy_options::recursive);
    const auto update = Run(updated, kUpdate, true);
    ASSERT_EQ(update.status, 0) << update.output;
  }
  const long updateMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
          .count();
  const Allowed firstStart = AllowedAlong({}, kFirstStart, false);
  const Allowed update = AllowedAlong(first, kUpdate, true);
  ASSERT_NE(At(update.states.back(), "listaAppsNew"), At(update.states.front(), "listaAppsNew"));

  std::mt19937 random(20251224);
  std::uniform_int_distribution<long> moment(0, updateMs + 50);
  const int kills = Kills();
  for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
    const bool isFirst = kill % 2 == 0;
    const long at = moment(random);
    const std::string trace =
        std::string(isFirst ? "first start" : "update") + " killed at " + std::to_string(at) + " ms";
    const fs::path data = dir_ / "killed";
    fs::remove_all(data);
    if (!isFirst) fs::copy(first, data, fs::copy_options::recursive);
    Run(data, isFirst ? kFirstStart : kUpdate, !isFirst, std::chrono::milliseconds(at));
    const Allowed& allowed = isFirst ? firstStart : update;
    EXPECT_TRUE(allowed.active.count(ActiveValues(data)))
        << trace << ": activated values of no whole command";
    Prefs seen = NextStart(data);
    seen.erase("TimesLaunched");
    ExpectAllowed(seen, allowed, trace);
  }
  if (!HasFailure()) std::cout << "crash consistency: " << kills << " kills, every next start consistent\n";
}

TEST_F(CrashConsistencyTest, AWindowKilledAfterTheCoinsPopUpSaidPlusTwoFiftyHasTheCoinsStored) {
  padshelf_test::VirtualDisplay display;
  if (display.name().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  std::ofstream(dir_ / "coins.json") << R"({"entries": {"monedasRewardShop": 250}})";
  struct Kill {
    std::chrono::milliseconds after;
    fs::path data, shown;
    padshelf_test::Child child = {};
  };
  std::mt19937 random(20270104);
  std::uniform_int_distribution<int> jitter(0, 50);
  std::vector<Kill> kills;
  // Side by side, each in its own window; all inside the 0.6 s before the delayed store (the dump
  // that says the pop-up is up takes part of it).
  for (int base : {0, 50, 100, 150}) {
    Kill k{std::chrono::milliseconds(base + jitter(random)), dir_ / ("window-" + std::to_string(base)),
           dir_ / ("shown-" + std::to_string(base) + ".json")};
    const fs::path script = dir_ / ("window-" + std::to_string(base) + ".script");
    std::ofstream(script) << padshelf_test::kFirstStartToShopCoins << "dump " << k.shown.string()
                          << "\nwait 60\n";
    k.child =
        padshelf_test::StartBinary(PADSHELF_BINARY,
                                   {"--online", "--data-dir", k.data.string(), "--config-url",
                                    "file://" + (dir_ / "coins.json").string(), "--script", script.string()},
                                   {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"});
    kills.push_back(std::move(k));
  }
  for (Kill& k : kills) {
    const std::string trace = "killed " + std::to_string(k.after.count()) + " ms after the pop-up";
    if (!padshelf_test::WaitForFile(k.child, k.shown, std::chrono::seconds(90))) {
      ADD_FAILURE() << trace << ": the pop-up never showed\n"
                    << padshelf_test::Finish(k.child, std::chrono::seconds(1)).output;
      continue;
    }
    std::this_thread::sleep_for(k.after);
    ::kill(k.child.pid, SIGKILL);
    padshelf_test::Finish(k.child, std::chrono::seconds(10));
    EXPECT_EQ(At(NextStart(k.data), "MONEDAS"), json(550)) << trace;
  }
}

}  // namespace
