// The state dump: one JSON document with the time, the frame, every scene object (path, shown, texts,
// components with their fields), the stored preferences, the captured log, the front end's focus
// and help bar. The runner's `dump` command writes it; tests read it.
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
// One action of the help bar: the button ("A", "LB/RB"), its meaning in English and the glyph drawn
// for it ("A", "Enter"; a PlayStation shape by its name, "cross").
struct DumpHelp {
  std::string button;
  std::string action;
  std::string glyph;
};

// A connected pad: its name, kind (xbox, playstation, nintendo, generic), where its mapping comes
// from (sdl, user, none), its GUID and, while the pad tester has measured them, its sticks' drift.
struct DumpStick {
  std::string stick;  // left, right
  int percent = 0;
  std::string verdict;  // fine, slight, drifting
  int deadZone = 0;     // percent that would hide it
};
struct DumpPad {
  std::string name;
  std::string kind;
  std::string mapping;
  std::string guid;
  std::vector<DumpStick> drift;
};

struct DumpExtras {
  // The stored preferences, by key; none when unset.
  std::function<std::vector<DumpPref>()> prefs;
  // The captured log lines (engine::Log) go in unless this is false.
  bool log = true;
};

// What the front end shows beside the scene: the help bar's actions (none while it is hidden) and
// the path of the object whose button has the focus; `[]` and `null` when unset.
struct DumpFrontEnd {
  std::function<std::vector<DumpHelp>()> help;
  std::function<std::optional<std::string>()> focus;
  std::function<std::vector<DumpPad>()> pads;
};

std::string DumpState(const World& world, const DumpExtras& extras = {}, const DumpFrontEnd& front = {});

}  // namespace engine
