// Command-line options of the padshelf executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Result.h"

namespace desktop {

// A screen size in pixels.
struct ScreenSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// The sizes --size takes, in pixels on each side.
inline constexpr int kMinScreenSide = 120;
inline constexpr int kMaxScreenSide = 8192;

struct Options {
  std::filesystem::path dataDir;  // empty: $XDG_DATA_HOME/padshelf
  std::string configUrl;          // empty: the bundled sample document
  std::optional<bool> online;     // --online / --offline; none: read the interfaces
  std::string language;           // empty: from the locale
  bool headless = false;
  std::optional<bool> fullscreen;  // --fullscreen / --windowed; none: as the last run left it
  float step = 1.0f / 60.0f;
  std::filesystem::path script;
  std::filesystem::path scene;     // empty: assets/scenes/main.json
  std::optional<ScreenSize> size;  // the window's and the headless frame's; none: 540 x 960
  // --check-layout: "all", a language's stored name, or empty for the app's language.
  std::optional<std::string> checkLayout;
  bool padTester = false;  // --pad-tester: the pad tester alone, without the catalogue's start-up
  bool help = false;
  bool version = false;
};

// "WIDTHxHEIGHT" in pixels, each side within [kMinScreenSide, kMaxScreenSide].
engine::Result<ScreenSize> ParseScreenSize(const std::string& text);

engine::Result<Options> ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace desktop
