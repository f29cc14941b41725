// The state dump: one JSON document with the time, the frame, every scene object (path, shown, texts,
// components with their fields), the stored preferences and the captured log. The runner's `dump`
// command writes it; tests read it.
#pragma once

#include <functional>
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
  // The captured log lines (engine::Log) go in unless this is false.
  bool log = true;
};

std::string DumpState(const World& world, const DumpExtras& extras = {});

}  // namespace engine
