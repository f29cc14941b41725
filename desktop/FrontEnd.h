// The windowed front end: the window, its renderer, input and audio, and the real-time frame loop
// (events, outside services, the world's frame, drawing with the focus ring, presenting).
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "desktop/Audio.h"
#include "desktop/FocusRing.h"
#include "desktop/FrameSignature.h"
#include "desktop/HelpActions.h"
#include "desktop/Input.h"
#include "desktop/Renderer.h"
#include "desktop/Window.h"
#include "engine/Result.h"

namespace engine {
class AutomationHost;
class World;
}  // namespace engine

namespace desktop {

struct FrontEndSettings {
  WindowSettings window;
  InputSettings input;
  FocusRingStyle focusRing;
  AudioSettings audio;
  bool audioEnabled = true;
  float maxFrameSeconds = 0.1f;  // a longer stall (a drag of the window, a breakpoint) counts as this
  std::string language;          // the app's language, for the regional forms of Han characters
};

class FrontEnd {
 public:
  // Opens the window and its renderer and the audio device when there is one (without it, sources
  // play silently). The error, when there is no display or no font, is the line to tell the user.
  static engine::Result<std::unique_ptr<FrontEnd>> Open(const FrontEndSettings& settings);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Gives the world the screen size and the audio back end; call before the scene loads, so audio
  // sources that play on awake play through the device. The world must outlive this front end.
  void Attach(engine::World& world);
  // Runs frames at the display's rate until the window closes or the host asks to quit.
  // Returns the process exit status.
  int Run(engine::World& world, engine::AutomationHost& host);
  // One real frame and its wait: for the display, and with `mayIdle` also for the next event or due
  // work when nothing changes (a script's frames never idle, so its waits end on time).
  void Step(engine::World& world, engine::AutomationHost& host, bool mayIdle);
  // The window was closed (or the host asked to quit) during a frame.
  bool closed() const { return closed_; }
  // Input as the window system delivers it, read by the next frame: a left click pressed or
  // released, or a wheel turned, at a screen point (pixels, y up).
  void PushClick(engine::Vector2 at, bool down);
  void PushWheel(engine::Vector2 at, engine::Vector2 steps);

  Window& window() { return *window_; }
  Renderer& renderer() { return *renderer_; }
  Input* input() { return input_.get(); }
  const InputMode& inputMode() const { return inputMode_; }
  Audio* audio() { return audio_.get(); }

 private:
  explicit FrontEnd(const FrontEndSettings& settings);
  // One frame; returns true when it drew (something on screen changed).
  bool Frame(engine::World& world, engine::AutomationHost& host, float seconds, bool& quit);
  // True when the frame would show something the last drawn one did not.
  bool Changed(engine::World& world, bool hadEvents);
  void Draw(engine::World& world);
  // Real seconds until the world next has work (a frame interval when it has some every frame).
  double SecondsToNextWork(engine::World& world) const;
  SDL_Point ToWindow(engine::Vector2 at) const;
  // F11 or Alt+Enter switches full screen; true when `event` was one of them (or its release).
  bool FullscreenKey(const SDL_Event& event);

  FrontEndSettings settings_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Input> input_;
  InputMode inputMode_;
  bool controllers_ = false;  // the game controller subsystem started
  engine::World* attached_ = nullptr;
  // What the last drawn frame showed.
  FrameSignature signature_;
  bool drawnOnce_ = false;
  unsigned long long drawnStamp_ = 0;
  std::uint64_t drawnSignature_ = 0;
  const void* drawnFocus_ = nullptr;
  // The frame loop's clock.
  std::optional<std::chrono::steady_clock::time_point> last_;
  float seconds_ = 0;
  bool closed_ = false;
  // With PADSHELF_FRAME_LOG set, each presented frame's steady-clock time and the time from the
  // frame's start to its present (its events, update, check and drawing, not the wait for the
  // display), in microseconds, one frame a line, for the windowed frame benchmark.
  std::FILE* frameLog_ = nullptr;
  std::chrono::steady_clock::time_point frameStarted_{};
};

}  // namespace desktop
