// The headless runner: fixed-step frames and the automation script that drives and checks them.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/AutomationScript.h"
#include "engine/Math.h"
#include "engine/Monkey.h"
#include "engine/Result.h"
#include "engine/StateDump.h"

namespace engine {

class World;
class Button;
class Component;
class GameObject;

// What the runner reaches outside the engine; the app's host implements it.
class AutomationHost {
 public:
  virtual ~AutomationHost() = default;
  // Called before every frame: poll outside services.
  virtual void BeforeFrame() {}
  // Called after every frame's update, before the frame is drawn or waited out.
  virtual void AfterUpdate() {}
  virtual Result<> SetNetwork(bool reachable) = 0;
  virtual Result<> SetLanguage(const std::string& name) = 0;
  // Every stored preference; an error when there is no store.
  virtual Result<std::vector<DumpPref>> Prefs() = 0;
  // May return before the file is complete; FinishWrites then waits for it.
  virtual Result<> Screenshot(const std::filesystem::path& file) = 0;
  // Waits for the files that earlier commands still write; the first failure among them.
  virtual Result<> FinishWrites() { return {}; }
  // A key of the keyboard or gamepad by name (`up`, `down`, `left`, `right`, `a`, `y`, `x`, `start`,
  // `lb`, `rb`, the triggers `lt` and `rt`, `pageup`, `pagedown`, `backspace`), pressed (`down` true)
  // or released, as the front end's input would see it.
  virtual Result<> Key(const std::string& name, bool down) {
    (void)down;
    return Fail("key: this host has no keys to press ('" + name + "')");
  }
  // Text typed on the physical keyboard or through its input method (UTF-8).
  virtual Result<> Type(const std::string& text) {
    (void)text;
    return Fail("type: this host takes no typed text");
  }
  // The object whose button has the gamepad focus (for `expect focus` and the dump); none when no
  // focus is shown.
  virtual const GameObject* FocusedObject() const { return nullptr; }
  // What the front end's help bar shows now, for the state dump.
  virtual std::vector<DumpHelp> HelpShown() const { return {}; }
  virtual bool QuitRequested() const { return false; }
  // The window's close button (headless: the same request to quit).
  virtual Result<> Close() { return Fail("close: this host has no window to close"); }
  // The window resized to a drawable size in pixels; a host without one resizes the world's screen.
  virtual Result<> Resize(int width, int height) {
    (void)width;
    (void)height;
    return Fail("resize: this host has no window to resize");
  }

  // SDL virtual pads (`pad attach KIND`, `pad button NAME 0|1`, `pad axis NAME VALUE`, `pad detach`).
  virtual Result<> Pad(const std::vector<std::string>& words) {
    (void)words;
    return Fail("pad: this host has no pads");
  }
  // The connected pads, for the state dump.
  virtual std::vector<DumpPad> PadsShown() const { return {}; }

  // A host with a window runs each frame itself, at the display's pace and with the window's events;
  // the runner's input commands then reach the app as window events: Click, Wheel, Key and Type.
  virtual bool Windowed() const { return false; }
  virtual void WindowFrame() {}
  // The left mouse button pressed (`down` true) or released at a screen point (pixels, y up).
  virtual Result<> Click(Vector2 at, bool down) {
    (void)at;
    (void)down;
    return Fail("click: this host has no window to click in");
  }
  // The mouse wheel turned by `steps` notches (y up turns it away from the user) over a screen point.
  virtual Result<> Wheel(Vector2 at, Vector2 steps) {
    (void)at;
    (void)steps;
    return Fail("scroll: this host has no window to scroll in");
  }
};

struct RunnerSettings {
  float step = 1.0f / 60.0f;  // app seconds per frame
  float untilLimit = 30.0f;   // default limit of `until shown`, in app seconds
  MonkeySettings monkey;      // for `monkey SECONDS SEED`
  // Waits for the frame pacing; tests pass one that records the deadline instead of sleeping.
  std::function<void(std::chrono::steady_clock::time_point)> sleepUntil;
};

class Runner {
 public:
  Runner(World& world, AutomationHost& host, RunnerSettings settings = {});

  // Runs one frame. While outside work is pending the frames start at least one step of wall time
  // apart, so app time never outruns real work; the wait comes before the next frame, so what runs
  // between frames (a screenshot, the end of a script) does not wait for it.
  void Frame();
  // Runs frames until the app asks to quit.
  void RunUntilQuit();
  // Runs every command; stops at the first failure with "script FILE:LINE: ...". Each command starts
  // after the files of the one before are complete; those of the last may still be written when this
  // returns.
  Result<> Run(const std::vector<ScriptCommand>& script, const std::string& scriptName);
  Result<> Execute(const ScriptCommand& command);
  // Waits for the files the script's last command still writes; a failure names that command as Run
  // does. Needs only the host, so the world may be gone by then.
  Result<> FinishWrites();

 private:
  Result<> Frames(long long count);
  Result<> WaitSeconds(double seconds);
  Result<> UntilShown(const std::string& target, double limit);
  Result<GameObject*> Target(const std::string& target) const;
  Result<Component*> TypeInstance(const std::string& typeName) const;
  Result<std::string> ReadField(const std::string& componentField) const;
  Result<> Press(const std::string& target);
  // Presses the button as its front end would: at once headless, by a click in a window.
  Result<> PressButton(Button& button, const std::string& what);
  Result<> Scroll(const std::string& target, float pixels);
  Result<> PressCall(const std::vector<std::string>& words);
  Result<> Expect(const std::vector<std::string>& words);
  Result<> ExpectOrder(const std::vector<std::string>& words);
  Result<> Dump(const std::filesystem::path& file);

  World& world_;
  AutomationHost& host_;
  RunnerSettings settings_;
  int backPhase_ = 0;  // 2: press next frame, 1: release next frame
  // Set by a frame that ended with outside work pending: the next frame starts no sooner.
  std::optional<std::chrono::steady_clock::time_point> nextFrameAt_;
  // "script FILE:LINE: COMMAND" of the last command Run ran, whose files may still be written.
  std::string lastCommand_;
};

}  // namespace engine
