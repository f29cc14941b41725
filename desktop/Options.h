// Command-line options of the padshelf executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Result.h"

namespace desktop {

struct Options {
  std::filesystem::path dataDir;  // empty: $XDG_DATA_HOME/padshelf
  std::string configUrl;          // empty: the bundled sample document
  std::optional<bool> online;     // --online / --offline; none: read the interfaces
  std::string language;           // empty: from the locale
  bool headless = false;
  std::optional<bool> fullscreen;  // --fullscreen / --windowed; none: as the last run left it
  float step = 1.0f / 60.0f;
  std::filesystem::path script;
  std::filesystem::path scene;  // empty: assets/scenes/main.json
  bool help = false;
  bool version = false;
};

engine::Result<Options> ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace desktop
