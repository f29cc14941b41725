// Window: SDL video start-up, renderer choice, drawable size and letterbox clearing.
#include "desktop/Window.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace desktop {
namespace {

// A variable that is set but empty counts as not set, because the first character is tested as
// well as the pointer.
bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The clamp comes first so the product stays within 0 to 255.5, and adding 0.5 makes the
// truncating cast round to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Full screen leaves out the size and place, since the placement then still holds those of the
// plain window.
std::string Describe(const WindowPlacement& p) {
  if (p.fullscreen) return "full screen";
  std::string text = "windowed " + std::to_string(p.width) + " x " + std::to_string(p.height);
  if (p.position)
    text.append(" at ").append(std::to_string(p.position->x) + ", " + std::to_string(p.position->y));
  return text;
}

// An icon is optional: each failure returns early and leaves the window usable. A missing file
// reads as no bytes, so it takes the same branch as an empty one.
void SetIcon(SDL_Window* window, const std::filesystem::path& file) {
  if (file.empty()) return;
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    engine::Log::Info("window: no icon at '" + file.string() + "'; the system's default icon shows");
    return;
  }
  auto picture = engine::Texture2D::DecodeImage(bytes, file.filename().string());
  if (!picture) {
    engine::Log::Info("window: the icon '" + file.string() + "' cannot be read (" + picture.error().message +
                      "); the system's default icon shows");
    return;
  }
  engine::Texture2D& t = **picture;
  auto& pixels = t.pixels();
  // The surface borrows the decoded pixels instead of copying them, so the picture must outlive
  // it. Rows are tightly packed, four bytes to a pixel.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), t.width(), t.height(), 32,
                                                            t.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
}

}  // namespace

// Gives the index of the first display that holds the whole grip, or -1. With a 1920 pixel wide
// display at 0, a wide window at x = 1900 has a grip from 1900 to 1964; only 20 of its 64 pixels
// overlap, so that display is refused.
int DisplayOf(const SDL_Rect& r) {
  // A strip along the top the size of a title bar's grip, or the whole window when smaller.
  const SDL_Rect grip{r.x, r.y, std::min(r.w, 64), std::min(r.h, 32)};
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect bounds{};
    SDL_Rect common{};
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    if (SDL_IntersectRect(&grip, &bounds, &common) && common.w == grip.w && common.h == grip.h) return i;
  }
  return -1;
}

bool OnSomeDisplay(const SDL_Rect& r) { return DisplayOf(r) >= 0; }

// Reads only the environment, so it can be asked before SDL video is started.
bool DisplayNamed() {
  if (Named("DISPLAY") || Named("WAYLAND_DISPLAY")) return true;
  // A driver named explicitly (a console's kmsdrm, say) counts, but not those that show nothing.
  const std::string driver = Named("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  return !driver.empty() && driver != "dummy" && driver != "offscreen";
}

// Until the Window object takes over, each failure path must itself release what was made so far,
// in reverse order, and balance the SDL_InitSubSystem call.
engine::Result<std::unique_ptr<Window>> Window::Open(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return engine::Fail(std::string("window: cannot start SDL video: ") + SDL_GetError() +
                        "; check DISPLAY or WAYLAND_DISPLAY, or run with --headless");
  }
  int width = std::max(1, settings.width);
  int height = std::max(1, settings.height);
  // A size kept from a larger display shrinks to fit the one the window opens on.
  const auto& p = settings.position;
  SDL_Rect usable{};
  // Without a saved position, or with one on no display (-1 raised to 0), the size is limited by
  // display 0. A saved 2560 x 1440 on a usable area of 1920 x 1040 opens as 1920 x 1040.
  const int display = p ? std::max(0, DisplayOf({p->x, p->y, width, height})) : 0;
  if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
  }
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (p) {
    if (OnSomeDisplay({p->x, p->y, width, height})) {
      x = p->x;
      y = p->y;
    } else {
      engine::Log::Info("window: the last place (" + std::to_string(p->x) + ", " + std::to_string(p->y) +
                        ") is on no connected display; the window opens centred");
    }
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), x, y, width, height, flags);
  if (!window) {
    // The message is copied before the clean-up, whose own SDL calls could replace it.
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return engine::Fail("window: cannot open a " + std::to_string(width) + " x " + std::to_string(height) +
                        " window: " + error + "; run with --headless");
  }
  // Three attempts, each asking for less: accelerated with vsync, software with vsync, then
  // software alone.
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    engine::Log::Info(std::string("window: no accelerated renderer (") + SDL_GetError() +
                      "); drawing in software");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::string error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return engine::Fail("window: cannot create a renderer: " + error + "; run with --headless");
  }
  // The Window gets the size after shrinking, not the one asked for, so its placement starts from
  // what was really opened.
  WindowSettings opened = settings;
  opened.width = width;
  opened.height = height;
  return std::unique_ptr<Window>(new Window(window, renderer, opened));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, const WindowSettings& settings)
    : window_(window), renderer_(renderer), settings_(settings) {
  SetIcon(window_, settings_.icon);
  // The placement is seeded from the settings before FollowPlacement, which returns early in full
  // screen; the seeded values are then what leaving full screen restores.
  placement_.fullscreen = settings_.fullscreen;
  placement_.width = std::max(1, settings_.width);
  placement_.height = std::max(1, settings_.height);
  placement_.position = settings_.position;
  FollowPlacement();
  engine::Log::Info("window: " + Describe(placement_));
  SDL_RendererInfo info{};
  // The flags are read back from the renderer because the attempts in Open may have ended without
  // acceleration or vsync.
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    engine::Log::Info(std::string("window: renderer ") + (info.name ? info.name : "?") +
                      (vsync_ ? " with vsync" : " without vsync"));
  }
}

// The renderer goes before the window it draws into, and the last call balances the start-up in
// Open.
Window::~Window() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Measured in pixels, which on a high-DPI display can exceed the window size in screen units. Both
// sizes are at least 1 x 1, so callers can divide by them.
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

// Seconds per frame, 1/60 when the display or its rate is unknown; SDL reports an unspecified rate
// as 0, which must not reach the division.
double Window::frameInterval() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60.0;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so the test also holds for the desktop mode
// used here.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullscreen(bool on) {
  if (on == fullscreen()) return;
  // This must precede the switch: once full screen is on, FollowPlacement ignores the window.
  FollowPlacement();  // the plain window's last size and place, kept for the way back
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    engine::Log::Error(std::string("window: cannot switch full screen ") + (on ? "on" : "off") + ": " +
                       SDL_GetError() + "; the window stays as it is");
    return;
  }
  placement_.fullscreen = on;
  if (!on) {
    SDL_SetWindowSize(window_, placement_.width, placement_.height);
    const auto& at = placement_.position;
    // The display may have been disconnected meanwhile; then SDL's own choice of place stands.
    if (at && OnSomeDisplay({at->x, at->y, placement_.width, placement_.height}))
      SDL_SetWindowPosition(window_, at->x, at->y);
  }
  engine::Log::Info("window: " + Describe(placement_));
}

// Records only the plain window's geometry. Taking it while full screen, maximized, minimized or
// hidden would overwrite the size and place to return to.
void Window::FollowPlacement() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN))
    return;
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowPosition(window_, &x, &y);
  if (w > 0 && h > 0) {
    placement_.width = w;
    placement_.height = h;
  }
  placement_.position = SDL_Point{x, y};
}

void Window::SyncScreen(engine::World& world) {
  if (minimized()) return;
  const PixelSize size = drawableSize();
  // The world's own size is compared too, so a world whose size differs is updated even when the
  // window has not changed.
  if (size == synced_ && size.width == world.screenWidth() && size.height == world.screenHeight()) return;
  synced_ = size;
  world.SetScreenSize(size.width, size.height);
}

void Window::Clear() {
  const engine::Color c = settings_.letterbox;
  // The target is reset first, since clearing acts on the current target and would otherwise fill
  // a texture left bound. The letterbox colour's alpha is ignored.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
  SDL_RenderClear(renderer_);
}

void Window::Present() { SDL_RenderPresent(renderer_); }

}  // namespace desktop
