// Window: SDL video start-up, renderer choice, drawable size and letterbox clearing.
#include "desktop/Window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace desktop {
namespace {

// Owns the chain of SDL video subsystem, window and renderer: Open acquires them in that order and
// gives back the earlier ones when a later one fails, and the destructor releases them in reverse.
// The constructor receives finished handles and records what the renderer really offers.
// SyncScreen passes the drawable size on to the world, while Clear resets the renderer's target
// and clip before filling, and Present shows what was drawn since.
bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Clamps first, because converting an out-of-range float to Uint8 is undefined, then adds 0.5 so
// that truncation rounds to nearest: 0.05 gives 12.75 + 0.5 = 13.25, stored as 13.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

bool DisplayNamed() {
  if (Named("DISPLAY") || Named("WAYLAND_DISPLAY")) return true;
  // A driver named explicitly (a console's kmsdrm, say) counts, but not those that show nothing.
  const std::string driver = Named("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  return !driver.empty() && driver != "dummy" && driver != "offscreen";
}

engine::Result<std::unique_ptr<Window>> Window::Open(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return engine::Fail(std::string("window: cannot start SDL video: ") + SDL_GetError() +
                        "; check DISPLAY or WAYLAND_DISPLAY, or run with --headless");
  }
  const int width = std::max(1, settings.width);
  const int height = std::max(1, settings.height);
  SDL_Window* window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    // Copied before the clean-up calls, since SDL_GetError returns SDL's own buffer, which later
    // SDL calls may overwrite.
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return engine::Fail("window: cannot open a " + std::to_string(width) + " x " + std::to_string(height) +
                        " window: " + error + "; run with --headless");
  }
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    engine::Log::Info(std::string("window: no accelerated renderer (") + SDL_GetError() +
                      "); drawing in software");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
  }
  // Last resort: software without vsync, for systems where asking for vsync makes creation fail.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::string error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return engine::Fail("window: cannot create a renderer: " + error + "; run with --headless");
  }
  return std::unique_ptr<Window>(new Window(window, renderer, settings));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, const WindowSettings& settings)
    : window_(window), renderer_(renderer), settings_(settings) {
  SDL_RendererInfo info{};
  // The flags are read back because Open may have settled for less than it first asked for; if the
  // query fails, both fields stay false.
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    engine::Log::Info(std::string("window: renderer ") + (info.name ? info.name : "?") +
                      (vsync_ ? " with vsync" : " without vsync"));
  }
}

Window::~Window() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize Window::drawableSize() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
  return {std::max(1, w), std::max(1, h)};
}

PixelSize Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {std::max(1, w), std::max(1, h)};
}

bool Window::minimized() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

double Window::frameInterval() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // SDL reports a refresh rate of 0 when it does not know it, so that case must not reach the
  // division.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60.0;
}

void Window::SyncScreen(engine::World& world) {
  if (minimized()) return;
  const PixelSize size = drawableSize();
  // Both tests are needed: the world can hold another size although the window did not change, and
  // then it is set again.
  if (size == synced_ && size.width == world.screenWidth() && size.height == world.screenHeight()) return;
  synced_ = size;
  world.SetScreenSize(size.width, size.height);
}

void Window::Clear() {
  const engine::Color c = settings_.letterbox;
  // Must come first: with a texture still bound as target, the calls below would act on that
  // texture instead of the window.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
  SDL_RenderClear(renderer_);
}

void Window::Present() { SDL_RenderPresent(renderer_); }

}  // namespace desktop
