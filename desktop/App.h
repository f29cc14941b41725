// The app host: builds the world with every component type, the desktop services and the scene, then
// runs it headless (fixed step, optional script) or in the window (a script there too, in real time).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "desktop/HelpActions.h"
#include "desktop/Options.h"
#include "desktop/Screenshot.h"
#include "engine/Assets.h"
#include "engine/PictureDecoder.h"
#include "engine/Reflection.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "platform/Clock.h"
#include "platform/CurlHttp.h"
#include "platform/DesktopCapture.h"
#include "platform/DesktopDevice.h"
#include "platform/DesktopJava.h"
#include "platform/DesktopShareSheet.h"
#include "platform/HttpRemoteConfig.h"
#include "platform/JsonlAnalytics.h"
#include "platform/SimulatedAds.h"
#include "platform/SqlitePreferences.h"
#include "platform/StdRandom.h"

union SDL_Event;

namespace engine {
class SceneReadAhead;
}

namespace desktop {

class FrontEnd;
class HelpBar;
class Input;
class Pads;
class TextLayout;

class HeadlessRenderer;

// Where the app keeps and finds its files.
struct AppPaths {
  std::filesystem::path assets;  // scenes, prefabs, images, sounds, sample catalogue
  std::filesystem::path data;    // preferences, activated remote configuration, analytics
  std::filesystem::path scene;   // the scene file to load
  std::string configUrl;         // the remote-configuration document
};
AppPaths ResolvePaths(const Options& options);

class App final : public engine::AutomationHost {
 public:
  // Opens the services and loads the scene; the error says what failed and what the user can do.
  static engine::Result<std::unique_ptr<App>> Create(const Options& options);
  ~App() override;

  // Runs until the script ends or the app quits; returns the process exit status.
  int Run();

  engine::World& world() { return *world_; }
  // What the layout check measures and moves: the headless frame's text layout (none in a window)
  // and the focus that the keys move.
  TextLayout* FrameTextLayout();
  Input& FocusInput() { return KeyInput(); }

  // AutomationHost
  void BeforeFrame() override;
  void AfterUpdate() override;
  engine::Result<> SetNetwork(bool reachable) override;
  engine::Result<> SetLanguage(const std::string& name) override;
  engine::Result<std::vector<engine::DumpPref>> Prefs() override;
  engine::Result<> Screenshot(const std::filesystem::path& file) override;
  engine::Result<> FinishWrites() override;
  engine::Result<> Key(const std::string& name, bool down) override;
  engine::Result<> Type(const std::string& text) override;
  const engine::GameObject* FocusedObject() const override;
  std::vector<engine::DumpHelp> HelpShown() const override;
  bool QuitRequested() const override;
  engine::Result<> Close() override;
  engine::Result<> Resize(int width, int height) override;
  bool Windowed() const override { return frontEnd_ != nullptr; }
  void WindowFrame() override;
  engine::Result<> Click(engine::Vector2 at, bool down) override;
  engine::Result<> Wheel(engine::Vector2 at, engine::Vector2 steps) override;
  engine::Result<> Pad(const std::vector<std::string>& words) override;
  std::vector<engine::DumpPad> PadsShown() const override;

 private:
  App(Options options, AppPaths paths);
  engine::Result<> Open();
  void ProvideServices();
  // Shows the ad service's dialogs and videos with the AdOverlay prefab (automatic answers without it).
  engine::Result<> OpenAdOverlay(engine::SceneReadAhead& ahead);
  // Shows the share sheet's notices with the ShareToast prefab (logged only without it).
  engine::Result<> OpenShareToast(engine::SceneReadAhead& ahead);
  // Shows the device's link notices with the LinkToast prefab, and puts a link no opener took on the
  // clipboard (logged only without the prefab).
  engine::Result<> OpenLinkToast(engine::SceneReadAhead& ahead);
  // Shows the help bar with the HelpBar prefab (none without it).
  engine::Result<> OpenHelpBar(engine::SceneReadAhead& ahead);
  // Hands the help bar what the buttons do now, in the glyphs of the last input.
  void UpdateHelpBar();
  // The input that holds the focus now, if any.
  const Input* FocusInput() const;
  // A run without a window still gets SDL's video (the dummy driver), so sharing has a clipboard.
  void StartHeadlessVideo();
  // Starts decoding the pictures shown now on the picture decoder's threads.
  void DecodeShownPictures();
  // Draws frames for screenshots, captures and render-texture cameras in a run without a window.
  engine::Result<> StartHeadlessRenderer();
  void OpenFrontEnd();
  // The window's input, or the one a run without a window makes at its first key.
  Input& KeyInput();
  // A key or text event: queued for the window's next frame, or handled at once without a window.
  void Deliver(const SDL_Event& event);
  // The frames of the run: the script's, the window's or the headless loop's; the exit status.
  int RunFrames(engine::Runner& runner);
  // Hands a run without a window the pads' events that SDL queued (the window polls its own).
  void PumpPadEvents();
  // Every way out ends here: the stores still waiting run before the services stop.
  void Leave();
  // Stops the services and destroys the world, the renderer and the stores, in that order; what is
  // left afterwards is the screenshots still being written. Runs once.
  void Stop();

  // First, so that it goes last: the screenshots of the last commands are written while the rest stops.
  ScreenshotWriter screenshots_;
  Options options_;
  AppPaths paths_;
  std::vector<engine::ScriptCommand> script_;
  engine::TypeRegistry registry_;
  std::unique_ptr<engine::Assets> assets_;
  // Decodes what the first frame shows while the start goes on.
  std::optional<engine::PictureDecoder> pictures_{std::in_place};
  bool firstUpdateDone_ = false;
  platform::SystemClock clock_;
  std::unique_ptr<platform::StdRandom> random_;
  std::unique_ptr<platform::SqlitePreferences> prefs_;
  std::unique_ptr<platform::DesktopDevice> device_;
  std::unique_ptr<platform::JsonlAnalytics> analytics_;
  std::unique_ptr<platform::DesktopShareSheet> share_;
  std::unique_ptr<platform::DesktopCapture> capture_;
  std::unique_ptr<Pads> pads_;
  std::unique_ptr<engine::World> world_;
  // Services below complete through the world's main-thread queue, so they are made after it and
  // end before it.
  std::unique_ptr<platform::CurlHttp> http_;
  std::unique_ptr<platform::HttpRemoteConfig> remoteConfig_;
  std::unique_ptr<platform::SimulatedAds> ads_;
  std::unique_ptr<platform::DesktopJava> java_;
  std::unique_ptr<HeadlessRenderer> headless_;  // the frames of a run without a window
  std::unique_ptr<FrontEnd> frontEnd_;          // the window, input and audio of a windowed run
  std::unique_ptr<Input> headlessInput_;        // the focus and keys of a scripted run, from its first key
  bool headlessVideo_ = false;                  // this app started SDL's video for a run without a window
  bool closeRequested_ = false;                 // a script closed the app without a window
  engine::Ref<HelpBar> helpBar_;
  InputMode headlessMode_;            // the last input's kind in a run without a window
  std::vector<HelpEntry> helpShown_;  // what the help bar shows, for the dump
  GlyphSet helpGlyphs_ = GlyphSet::Keyboard;
};

}  // namespace desktop
