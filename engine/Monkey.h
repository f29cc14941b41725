// The runner's monkey: for a stretch of app time it does what a restless user would, chosen by a
// seeded random sequence (the same seed gives the same run on the same app): presses random shown
// buttons, scrolls random shown scroll views, presses back, switches the language and the network.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Result.h"

namespace engine {

class Runner;
class World;

struct MonkeySettings {
  double actionEvery = 0.25;  // app seconds between two actions
  double reportEvery = 600;   // app seconds between two progress lines in the log
  // Languages the monkey switches between (names the host's SetLanguage takes).
  std::vector<std::string> languages{"English",           "Spanish", "Japanese",
                                     "ChineseSimplified", "Thai",    "Russian"};
  // Buttons whose click handlers call one of these ("Component.Operation") are never pressed, such
  // as the one that quits the app.
  std::vector<std::string> avoid;
};

// Runs the monkey for `seconds` of app time through the runner's commands; stops at the first failed
// command, or when the app quits. Logs "monkey: ..." progress and a summary of the actions taken.
Result<> RunMonkey(Runner& runner, World& world, const MonkeySettings& settings, double seconds,
                   std::uint32_t seed);

}  // namespace engine
