// FrontEnd: opening the window, renderer, gamepads and audio, and the real-time frame loop.
#include "desktop/FrontEnd.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "engine/ui/AudioBackend.h"
#include "engine/ui/Button.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

FrontEnd::FrontEnd(const FrontEndSettings& settings) : settings_(settings) {
  if (const char* path = std::getenv("PADSHELF_FRAME_LOG"); path && *path) {
    frameLog_ = std::fopen(path, "w");
    if (!frameLog_)
      engine::Log::Error(std::string("frames: cannot write the frame log '") + path +
                         "'; check that its folder exists and is writable");
  }
}

engine::Result<std::unique_ptr<FrontEnd>> FrontEnd::Open(const FrontEndSettings& settings) {
  std::unique_ptr<FrontEnd> f(new FrontEnd(settings));
  // The Android back button arrives as a key instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  auto window = Window::Open(settings.window);
  if (!window) {
    engine::Log::Info(window.error().message);
    return engine::Fail("padshelf: no display found; running headless");
  }
  f->window_ = std::move(*window);

  RendererSettings render;
  render.screenOutput = ScreenOutput::ThroughTexture;  // so a screenshot can read the last frame
  render.language = settings.language;
  const engine::Color c = settings.window.letterbox;
  render.clearColor = SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), 255};
  auto renderer = Renderer::Create(f->window_->renderer(), render);
  if (!renderer) return engine::Fail(renderer.error().message + "; running headless");
  f->renderer_ = std::move(*renderer);

  // Buttons by their place on the pad, whatever is printed on them: the help bar draws a Nintendo
  // pad's own letters at those places (desktop/HelpActions.h).
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    f->controllers_ = true;  // controllers already plugged in arrive as device-added events
  } else {
    engine::Log::Error(std::string("input: gamepads are not available: ") + SDL_GetError() +
                       "; mouse, touch and keys still work");
  }
  if (settings.audioEnabled) {
    if (auto audio = Audio::Open(settings.audio)) {
      f->audio_ = std::move(*audio);
    } else {
      engine::Log::Info(audio.error().message);
    }
  }
  return f;
}

FrontEnd::~FrontEnd() {
  if (attached_) attached_->mainThread().SetWaker(nullptr);
  if (attached_ && audio_ && attached_->Service<engine::AudioBackend>() == audio_.get())
    attached_->Provide<engine::AudioBackend>(nullptr);
  input_.reset();
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  audio_.reset();
  renderer_.reset();
  window_.reset();
  if (frameLog_) std::fclose(frameLog_);
}

void FrontEnd::Attach(engine::World& world) {
  attached_ = &world;
  window_->SyncScreen(world);
  if (audio_) world.Provide<engine::AudioBackend>(audio_.get());
  input_ = std::make_unique<Input>(world, settings_.input);
  // An outside completion (a download, a fetch) wakes the loop from its wait for events.
  world.mainThread().SetWaker([] {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  });
}

int FrontEnd::Run(engine::World& world, engine::AutomationHost& host) {
  if (attached_ != &world) Attach(world);
  while (!closed_) Step(world, host, true);
  return 0;
}

void FrontEnd::Step(engine::World& world, engine::AutomationHost& host, bool mayIdle) {
  if (attached_ != &world) Attach(world);
  if (!last_) {
    last_ = Clock::now();
    seconds_ = static_cast<float>(window_->frameInterval());
  }
  const auto started = Clock::now();
  frameStarted_ = started;
  const bool drew = Frame(world, host, seconds_, closed_);
  // A presented frame waits for the display (vsync); otherwise keep to the display's rate, and
  // with nothing to do wait for an event or the next due time.
  bool slept = false;
  if (!drew || !window_->vsync() || window_->minimized()) {
    const double interval = window_->frameInterval();
    const double idle = mayIdle ? std::max(interval, SecondsToNextWork(world)) : interval;
    std::this_thread::sleep_until(started + std::chrono::duration<double>(interval));
    slept = idle > interval;
    if (slept) {
      const double left = idle - std::chrono::duration<double>(Clock::now() - started).count();
      if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(left, 3600.0) * 1000) + 1);
    }
  }
  const auto now = Clock::now();
  // A stall (a drag of the window, a breakpoint) counts as one long frame; a wait for work the
  // app scheduled counts whole, so what is due comes due.
  const float real = std::chrono::duration<float>(now - *last_).count();
  seconds_ = slept ? std::max(real, 0.0001f) : std::clamp(real, 0.0001f, settings_.maxFrameSeconds);
  last_ = now;
}

void FrontEnd::PushClick(engine::Vector2 at, bool down) {
  const SDL_Point p = ToWindow(at);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = SDL_GetWindowID(window_->window());
  move.motion.x = p.x;
  move.motion.y = p.y;
  SDL_PushEvent(&move);
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = move.motion.windowID;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = p.x;
  e.button.y = p.y;
  SDL_PushEvent(&e);
}

void FrontEnd::PushWheel(engine::Vector2 at, engine::Vector2 steps) {
  const SDL_Point p = ToWindow(at);
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SDL_GetWindowID(window_->window());
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.preciseX = steps.x;
  e.wheel.preciseY = steps.y;
  e.wheel.x = static_cast<Sint32>(steps.x);
  e.wheel.y = static_cast<Sint32>(steps.y);
  e.wheel.mouseX = p.x;
  e.wheel.mouseY = p.y;
  SDL_PushEvent(&e);
}

SDL_Point FrontEnd::ToWindow(engine::Vector2 at) const {
  // Screen pixels (y up) to window points (y down), the inverse of the input's mapping.
  const PixelSize points = window_->windowSize();
  const PixelSize pixels = window_->drawableSize();
  const float sx = pixels.width > 0 ? static_cast<float>(points.width) / static_cast<float>(pixels.width) : 1;
  const float sy =
      pixels.height > 0 ? static_cast<float>(points.height) / static_cast<float>(pixels.height) : 1;
  return {static_cast<int>(std::lround(at.x * sx)),
          static_cast<int>(std::lround((static_cast<float>(pixels.height) - at.y) * sy))};
}

double FrontEnd::SecondsToNextWork(engine::World& world) const {
  const double interval = window_->frameInterval();
  // Held directions repeat, the focus ring follows: keep frames coming while the gamepad leads.
  if (input_->focused()) return interval;
  const std::optional<double> due = world.NextDue();
  if (!due) return 3600;
  return std::max(0.0, *due - world.time());
}

bool FrontEnd::Frame(engine::World& world, engine::AutomationHost& host, float seconds, bool& quit) {
  window_->SyncScreen(world);
  const PixelSize points = window_->windowSize();
  const PixelSize pixels = window_->drawableSize();
  input_->SetWindowGeometry(points.width, points.height, pixels.width, pixels.height);
  SDL_Event event;
  bool hadEvents = false;
  while (SDL_PollEvent(&event)) {
    hadEvents = true;
    if (event.type == SDL_QUIT) quit = true;
    if (FullscreenKey(event)) continue;
    inputMode_.Observe(event);
    input_->HandleEvent(event);
  }
  window_->FollowPlacement();
  host.BeforeFrame();
  if (audio_) audio_->Update();
  world.Tick(seconds);
  // What this frame showed starts before it is drawn, so that a label is never drawn with its
  // scene text before its switcher gives it the user's language.
  world.RunPendingStarts();
  host.AfterUpdate();
  input_->Update(seconds);
  bool drew = false;
  if (!window_->minimized() && Changed(world, hadEvents)) {
    Draw(world);
    drew = true;
  } else {
    renderer_->ReleaseGivenBack();  // a picture given back out of view frees its room all the same
  }
  if (host.QuitRequested()) quit = true;
  return drew;
}

bool FrontEnd::FullscreenKey(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
  const SDL_Scancode key = event.key.keysym.scancode;
  const bool enter = key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
  if (key != SDL_SCANCODE_F11 && !(enter && (event.key.keysym.mod & KMOD_ALT))) return false;
  if (event.type == SDL_KEYDOWN && !event.key.repeat) window_->SetFullscreen(!window_->fullscreen());
  return true;
}

bool FrontEnd::Changed(engine::World& world, bool hadEvents) {
  world.UpdateLayout();
  const std::uint64_t signature = signature_.Of(world);
  const void* focus = input_->focused();
  const bool changed = !drawnOnce_ || hadEvents || world.changeStamp() != drawnStamp_ ||
                       signature != drawnSignature_ || focus != drawnFocus_;
  drawnOnce_ = true;
  drawnStamp_ = world.changeStamp();
  drawnSignature_ = signature;
  drawnFocus_ = focus;
  return changed;
}

void FrontEnd::Draw(engine::World& world) {
  window_->Clear();
  renderer_->DrawFrame(world, [&](SDL_Renderer* sdl) {
    const engine::Button* focused = input_->focused();
    const auto visible = input_->focusRect();
    if (!focused || !visible) return;
    DrawFocusRing(sdl, focused->rect().worldRect(), *visible, world.screenHeight(), world.canvasScale(),
                  settings_.focusRing);
  });
  const auto drawn = Clock::now();
  window_->Present();
  if (frameLog_) {
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
    const auto work = std::chrono::duration_cast<std::chrono::microseconds>(drawn - frameStarted_).count();
    std::fprintf(frameLog_, "%lld %lld\n", static_cast<long long>(us), static_cast<long long>(work));
  }
}

}  // namespace desktop
