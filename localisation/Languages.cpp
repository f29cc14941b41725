// The language table and the stored-language access shared by the localisation components.
#include "localisation/Languages.h"

#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Preferences.h"
#include "shell/Shell.h"
#include "shell/StoredKeys.h"

namespace padshelf::localisation {

namespace {

// Names in the order a label compares them; each maps to its text slot.
constexpr std::pair<std::string_view, int> kComparisonOrder[] = {
    {"ChineseSimplified", 2},
    {"Chinese", 2},
    {"German", 3},
    {"English", 1},
    {"Spanish", 0},
    {"French", 4},
    {"Greek", 5},
    {"Indonesian", 6},
    {"Italian", 7},
    {"Japanese", 8},
    {"Korean", 9},
    {"Polish", 10},
    {"Dutch", 11},
    {"Portuguese", 12},
    {"Romanian", 13},
    {"Russian", 14},
    {"Swedish", 15},
    {"Thai", 16},
    {"Turkish", 17},
    {"ChineseTraditional", 18},
    {"Ukrainian", 19},
};

// One log line per world for each missing piece, so a scene full of labels does not flood the log.
struct Warnings {
  bool noPreferences = false;
};

platform::Preferences* PreferencesOf(engine::World& world) {
  auto* prefs = world.Service<platform::Preferences>();
  if (!prefs) {
    auto& warned = world.Statics<Warnings>().noPreferences;
    if (!warned) {
      warned = true;
      engine::Log::Error(
          "localisation: no preferences store in this world; labels show English and a language choice is "
          "not "
          "kept (provide platform::Preferences)");
    }
  }
  return prefs;
}

}  // namespace

std::optional<int> LanguageSlot(std::string_view stored) {
  for (const auto& [name, slot] : kComparisonOrder)
    if (stored == name) return slot;
  return std::nullopt;
}

std::string_view OwnName(std::string_view stored) {
  const std::optional<int> slot = LanguageSlot(stored);
  return slot ? kOwnNames[static_cast<std::size_t>(*slot)] : stored;
}

std::string LanguageKey(const std::string& own) {
  if (const std::optional<Shell> shell = Shell::Current(); shell && !shell->keyIdioma().empty())
    return shell->keyIdioma();
  return own.empty() ? std::string(keys::kIdioma) : own;
}

std::string StoredLanguage(engine::World& world, const std::string& key) {
  auto* prefs = PreferencesOf(world);
  return prefs ? prefs->GetString(key) : std::string();
}

void StoreLanguage(engine::World& world, const std::string& key, const std::string& language) {
  if (auto* prefs = PreferencesOf(world)) prefs->SetString(key, language);
}

}  // namespace padshelf::localisation
