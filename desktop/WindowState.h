// The window's placement kept between runs in the preferences store (padshelf.window.* keys): the
// app host reads it before the window opens and writes it when the app leaves.
#pragma once

#include "desktop/Window.h"
#include "platform/Preferences.h"

namespace desktop {

inline constexpr char kWindowFullscreenKey[] = "padshelf.window.fullscreen";  // 1 full screen, 0 windowed
inline constexpr char kWindowWidthKey[] = "padshelf.window.width";            // window points
inline constexpr char kWindowHeightKey[] = "padshelf.window.height";
inline constexpr char kWindowXKey[] = "padshelf.window.x";  // both or neither
inline constexpr char kWindowYKey[] = "padshelf.window.y";

// The stored placement over `defaults`; a stored size outside 64 .. 16384 points is ignored.
WindowPlacement LoadPlacement(const platform::Preferences& prefs, WindowPlacement defaults);
// Stores every part of `placement` in one transaction.
void SavePlacement(platform::Preferences& prefs, const WindowPlacement& placement);

}  // namespace desktop
