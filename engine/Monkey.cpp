// The monkey: random actions through the runner's own commands.
#include "engine/Monkey.h"

#include <random>

#include "engine/AutomationScript.h"
#include "engine/Log.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// Drives the app with seeded random actions until the requested app time has passed. Each turn
// waits through the runner, draws one action and carries it out: presses and scrolls go straight
// to the components, the rest are runner commands. Turns that find nothing to act on are not
// counted, so the total can be lower than the number of turns. A failed command ends the run
// early.
enum class Action { Press, Scroll, Back, Language, Network };

struct Counts {
  long long press = 0, scroll = 0, back = 0, language = 0, network = 0;
  long long total() const { return press + scroll + back + language + network; }
};

// Splits each entry at its first dot: "Menu.Quit" looks for operation Quit on Menu. An entry
// without a dot matches nothing.
bool Avoided(const Button& button, const MonkeySettings& settings) {
  for (const std::string& call : settings.avoid) {
    const auto dot = call.find('.');
    if (dot != std::string::npos && button.onClick.Calls(call.substr(0, dot), call.substr(dot + 1), nullptr))
      return true;
  }
  return false;
}

std::vector<Button*> PressableButtons(World& world, const MonkeySettings& settings) {
  std::vector<Button*> buttons;
  for (Button* button : world.FindComponents<Button>())
    if (button->enabled() && button->interactable && !Avoided(*button, settings)) buttons.push_back(button);
  return buttons;
}

// Fills both forms of a command: the words key and back also become the text "key back".
Result<> Command(Runner& runner, std::vector<std::string> words) {
  ScriptCommand command;
  for (const std::string& word : words) command.text += (command.text.empty() ? "" : " ") + word;
  command.words = std::move(words);
  return runner.Execute(command);
}

std::string Summary(double seconds, const Counts& n) {
  return "monkey: " + std::to_string(static_cast<long long>(seconds)) + " s of app time, " +
         std::to_string(n.total()) + " actions (" + std::to_string(n.press) + " presses, " +
         std::to_string(n.scroll) + " scrolls, " + std::to_string(n.back) + " backs, " +
         std::to_string(n.language) + " language switches, " + std::to_string(n.network) +
         " network switches)";
}

}  // namespace

Result<> RunMonkey(Runner& runner, World& world, const MonkeySettings& settings, double seconds,
                   std::uint32_t seed) {
  if (seconds < 0) return Fail("monkey: the time cannot be negative");
  // The standard fixes this generator's sequence but not the distributions' results, so the same
  // seed may give another run with a different standard library.
  std::mt19937 random(seed);
  // Weights of Press, Scroll, Back, Language, Network.
  std::discrete_distribution<int> pick({60, 15, 10, 5, 10});
  const double start = world.time();
  double nextReport = start + settings.reportEvery;
  bool online = true;
  Counts counts;
  // The size must not be 0, or size - 1 wraps to the largest value; callers check for an empty
  // list first.
  const auto any = [&](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
  };
  while (world.time() - start < seconds) {
    TRY_VOID(Command(runner, {"wait", std::to_string(settings.actionEvery)}));
    // The draw is a position in the weights, so the order of Action must match theirs. They sum to
    // 100, which makes a press 60% likely.
    switch (static_cast<Action>(pick(random))) {
      case Action::Press:
        if (const auto buttons = PressableButtons(world, settings); !buttons.empty()) {
          buttons[any(buttons.size())]->Press();
          ++counts.press;
        }
        break;
      case Action::Scroll:
        if (const auto views = world.FindComponents<ScrollRect>(); !views.empty()) {
          ScrollRect* view = views[any(views.size())];
          view->ScrollBy({0, std::uniform_real_distribution<float>(-2000, 2000)(random)});
          ++counts.scroll;
        }
        break;
      case Action::Back:
        TRY_VOID(Command(runner, {"key", "back"}));
        ++counts.back;
        break;
      case Action::Language:
        if (!settings.languages.empty()) {
          TRY_VOID(Command(runner, {"language", settings.languages[any(settings.languages.size())]}));
          ++counts.language;
        }
        break;
      case Action::Network:
        online = !online;
        TRY_VOID(Command(runner, {"network", online ? "on" : "off"}));
        ++counts.network;
        break;
    }
    if (world.time() >= nextReport) {
      Log::Info(Summary(world.time() - start, counts));
      // Steps from the planned time, not the current one, so late reports do not add up: from 0
      // with 600, the marks are 600, 1200, 1800.
      nextReport += settings.reportEvery;
    }
  }
  // Turns the network back on when the run ends after an odd number of switches.
  if (!online) TRY_VOID(Command(runner, {"network", "on"}));
  Log::Info(Summary(world.time() - start, counts));
  return {};
}

}  // namespace engine
