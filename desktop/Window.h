// The app's SDL window and its renderer: a resizable portrait window or full screen, vsync where the
// display offers it, the drawable size that the world's screen follows, and the placement that the
// next run restores.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/Result.h"

namespace engine {
class World;
}

namespace desktop {

struct WindowSettings {
  std::string title = "padshelf";
  int width = 540;  // window points
  int height = 960;
  engine::Color letterbox{0.05f, 0.05f, 0.07f, 1};  // around the canvas when proportions differ
  bool fullscreen = false;                          // at the desktop's resolution
  std::optional<SDL_Point> position;                // used only while it lies on a connected display
  std::filesystem::path icon;                       // a PNG; none: the system's default icon
};

// Where the window was, for the next run: full screen or not, and the window's own size and
// position (the last ones it had out of full screen).
struct WindowPlacement {
  bool fullscreen = false;
  int width = 0;
  int height = 0;
  std::optional<SDL_Point> position;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// True when a display may be reached: an X or Wayland display is named, or SDL is told a video
// driver that shows something (not "dummy" or "offscreen").
bool DisplayNamed();

class Window {
 public:
  // Starts SDL video and opens the window with an accelerated vsync renderer, or a software one when
  // that fails; the error says what failed.
  static engine::Result<std::unique_ptr<Window>> Open(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool vsync() const { return vsync_; }
  bool accelerated() const { return accelerated_; }

  // Drawable size in pixels, at least 1 × 1, and the window size in points.
  PixelSize drawableSize() const;
  PixelSize windowSize() const;
  bool minimized() const;
  // Seconds per refresh of the display the window is on (1/60 when unknown).
  double frameInterval() const;

  bool fullscreen() const;
  // Switches full screen on or off (the window returns to its last size and place).
  void SetFullscreen(bool on);
  // Notes the window's size and position while it is a plain window; call once per frame.
  void FollowPlacement();
  const WindowPlacement& placement() const { return placement_; }

  // Gives the world the drawable size when it changed; a minimised window keeps the last size.
  void SyncScreen(engine::World& world);
  // Fills the whole window with the letterbox colour; the canvas is drawn over it.
  void Clear();
  void Present();

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer, const WindowSettings& settings);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  WindowSettings settings_;
  bool vsync_ = false;
  bool accelerated_ = false;
  PixelSize synced_{};
  WindowPlacement placement_;
};

// The connected display on which enough of the rectangle (window points) lies to grab the window by
// its title bar, or -1; and whether there is one.
int DisplayOf(const SDL_Rect& r);
bool OnSomeDisplay(const SDL_Rect& r);

}  // namespace desktop
