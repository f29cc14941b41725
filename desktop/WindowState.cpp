// WindowState: the placement's preference keys, read with bounds and written together.
#include "desktop/WindowState.h"

namespace desktop {
namespace {

// Carries the window's placement between the preference keys and a WindowPlacement. The same size
// test guards both directions, so a width and height outside the bounds are neither taken from the
// store nor written to it.
constexpr int kSmallest = 64;
constexpr int kLargest = 16384;

bool Plausible(int points) { return points >= kSmallest && points <= kLargest; }

}  // namespace

WindowPlacement LoadPlacement(const platform::Preferences& prefs, WindowPlacement defaults) {
  WindowPlacement p = defaults;
  if (prefs.HasKey(kWindowFullscreenKey)) p.fullscreen = prefs.GetInt(kWindowFullscreenKey) != 0;
  const int width = prefs.GetInt(kWindowWidthKey, 0);
  const int height = prefs.GetInt(kWindowHeightKey, 0);
  // Width and height are taken as a pair. A missing key reads as 0 and fails the test, so a stored
  // 540 with no height keeps both defaults instead of mixing one stored side with one default.
  if (Plausible(width) && Plausible(height)) {
    p.width = width;
    p.height = height;
  }
  if (prefs.HasKey(kWindowXKey) && prefs.HasKey(kWindowYKey))
    p.position = SDL_Point{prefs.GetInt(kWindowXKey), prefs.GetInt(kWindowYKey)};
  return p;
}

void SavePlacement(platform::Preferences& prefs, const WindowPlacement& placement) {
  prefs.WriteTogether([&] {
    prefs.SetInt(kWindowFullscreenKey, placement.fullscreen ? 1 : 0);
    if (Plausible(placement.width) && Plausible(placement.height)) {
      prefs.SetInt(kWindowWidthKey, placement.width);
      prefs.SetInt(kWindowHeightKey, placement.height);
    }
    if (placement.position) {
      prefs.SetInt(kWindowXKey, placement.position->x);
      prefs.SetInt(kWindowYKey, placement.position->y);
    }
  });
}

}  // namespace desktop
