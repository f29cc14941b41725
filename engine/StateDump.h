// The state dump: one JSON document with the time, the frame, the focused object, every scene object (path,
// shown, texts, components with their fields), the stored preferences and the captured log. The runner's
// `dump` command writes it; tests read it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/World.h"

namespace engine {

// A stored preference: a whole number or a text.
using DumpPref = std::pair<std::string, std::variant<long long, std::string>>;

struct DumpExtras {
  // The stored preferences, by key; none when unset.
  std::function<std::vector<DumpPref>()> prefs;
  // The path of the object with the front end's focus (none: JSON null); no "focus" key when unset.
  std::function<std::optional<std::string>()> focus = {};
  // The captured log lines (engine::Log) go in unless this is false.
  bool log = true;
};

std::string DumpState(const World& world, const DumpExtras& extras = {});

}  // namespace engine
