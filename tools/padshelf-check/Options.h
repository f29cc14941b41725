// padshelf-check's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Result.h"
#include "tools/padshelf-check/ListCheck.h"

namespace padshelf::check {

struct Options {
  std::string input;                  // FILE, URL or "-"
  std::optional<ListKind> list;       // --list games|videos: a single list text
  bool json = false;                  // --json
  bool strict = false;                // --strict
  bool fetch = false;                 // --fetch
  bool preview = false;               // --preview
  std::optional<std::string> fixOut;  // --fix OUT
  std::optional<std::string> base;    // --base URL
  std::string locale;                 // --locale NAME (sorting of the preview and the ratings)
  bool help = false;
  bool version = false;
};

inline constexpr int kUsageError = 64;

engine::Result<Options> ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace padshelf::check
