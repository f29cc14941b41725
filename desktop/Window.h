// The app's SDL window and its renderer: a resizable portrait window, vsync where the display offers
// it, and the drawable size that the world's screen follows.
#pragma once

#include <SDL.h>

#include <memory>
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
};

}  // namespace desktop
