// App host: paths, services, scene and the run loop.
#include "desktop/App.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <SDL.h>

#include "desktop/AdDialogs.h"
#include "desktop/FrontEnd.h"
#include "desktop/HeadlessRenderer.h"
#include "desktop/HelpBar.h"
#include "desktop/Input.h"
#include "desktop/LinkToast.h"
#include "desktop/Pads.h"
#include "desktop/Registration.h"
#include "desktop/Screenshot.h"
#include "desktop/ShareToast.h"
#include "desktop/WindowState.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Button.h"
#include "platform/UrlResolve.h"

#ifndef PADSHELF_VERSION
#define PADSHELF_VERSION "0.0.0"
#endif
#ifndef PADSHELF_SOURCE_DIR
#define PADSHELF_SOURCE_DIR "."
#endif
#ifndef PADSHELF_INSTALLED_ASSETS
#define PADSHELF_INSTALLED_ASSETS "../share/padshelf"
#endif

namespace desktop {
namespace {

// A handler can interrupt the program anywhere, so the flag has the integer type that the language
// lets a handler write.
volatile std::sig_atomic_t g_interrupted = 0;

void OnSignal(int signal) { g_interrupted = signal; }

// An empty variable counts as unset. With HOME=/home/u and no value, ".local/share" gives
// /home/u/.local/share; without HOME the result is relative to the working directory.
std::filesystem::path FromEnvironment(const char* variable, const std::filesystem::path& fallbackUnderHome) {
  if (const char* value = std::getenv(variable); value && *value) return value;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / fallbackUnderHome;
}

// An installed binary finds its assets from its own folder (bin/../share/padshelf), whatever the working
// folder; a binary in the build tree, with none there, uses the checkout's.
std::filesystem::path DefaultAssets() {
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path installed =
        (std::filesystem::path(base) / PADSHELF_INSTALLED_ASSETS).lexically_normal();
    SDL_free(base);
    std::error_code ec;
    if (std::filesystem::is_regular_file(installed / "scenes" / "main.json", ec)) return installed;
  }
  return std::filesystem::path(PADSHELF_SOURCE_DIR) / "assets";
}

// The overlay `name` (a prefab kept across scenes) and its root's component T; an empty reference when
// the assets hold no such prefab (`missing` is logged then).
template <class T>
engine::Result<engine::Ref<T>> OpenOverlay(engine::World& world, engine::Assets& assets,
                                           engine::SceneReadAhead& ahead, const char* name,
                                           const std::string& subsystem, const std::string& missing) {
  if (!std::filesystem::exists(assets.settings().prefabs / (std::string(name) + ".json"))) {
    engine::Log::Info(subsystem + ": no " + name + " prefab; " + missing);
    return engine::Ref<T>{};
  }
  engine::GameObject* prefab = TRY(engine::LoadPrefab(world, assets, name, &ahead));
  engine::GameObject* overlay = world.Instantiate(*prefab);
  world.DontDestroyOnLoad(overlay);
  engine::Ref<T> component = overlay->GetComponent<T>();
  if (!component) {
    return engine::Fail(subsystem + ": the " + name + " prefab has no " + name +
                        " component on its root; add one");
  }
  return component;
}

}  // namespace

AppPaths ResolvePaths(const Options& options) {
  AppPaths paths;
  if (const char* assets = std::getenv("PADSHELF_ASSETS"); assets && *assets) {
    paths.assets = assets;
  } else {
    paths.assets = DefaultAssets();
  }
  paths.data = options.dataDir.empty() ? FromEnvironment("XDG_DATA_HOME", ".local/share") / "padshelf"
                                       : options.dataDir;
  paths.scene = !options.scene.empty() ? options.scene
                : options.padTester    ? paths.assets / "scenes" / "pad_tester.json"
                                       : paths.assets / "scenes" / "main.json";
  paths.configUrl =
      options.configUrl.empty()
          ? platform::FileLinkOf(std::filesystem::absolute(paths.assets / "sample" / "config.json"))
          : options.configUrl;
  return paths;
}

// Only stores its arguments. Whatever can fail waits for Open, since a constructor has no Result
// to return.
App::App(Options options, AppPaths paths) : options_(std::move(options)), paths_(std::move(paths)) {}

App::~App() { Stop(); }

void App::Stop() {
  // Outside services stop delivering first, then the world goes while the rest still exist.
  java_.reset();
  ads_.reset();
  remoteConfig_.reset();
  http_.reset();
  // The pads close before the game-controller layer stops; the tester finds them gone.
  if (world_) world_->Provide<Pads>(nullptr);
  headlessInput_.reset();
  pads_.reset();
  frontEnd_.reset();
  headless_.reset();
  world_.reset();
  if (headlessVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  headlessVideo_ = false;
  // The stores close after the world, in the reverse of their opening; then the pictures' workers.
  capture_.reset();
  share_.reset();
  analytics_.reset();
  device_.reset();
  prefs_.reset();
  random_.reset();
  pictures_.reset();
  assets_.reset();
}

engine::Result<std::unique_ptr<App>> App::Create(const Options& options) {
  std::unique_ptr<App> app(new App(options, ResolvePaths(options)));
  TRY_VOID(app->Open());
  return app;
}

engine::Result<> App::Open() {
  // The scene's text, its prefabs and the overlays' are parsed while the services start; the picture
  // workers start before anything loads a library on another thread.
  engine::SceneReadAhead scene(paths_.scene, engine::Assets::Settings::UnderRoot(paths_.assets).prefabs,
                               {"HelpBar", "ShareToast", "LinkToast", "AdOverlay"});
  pictures_->StartWorkers();
  if (!options_.script.empty()) script_ = TRY(engine::LoadScript(options_.script));
  std::error_code ec;
  std::filesystem::create_directories(paths_.data, ec);
  if (ec) {
    return engine::Fail("padshelf: cannot create the data folder '" + paths_.data.string() +
                        "': " + ec.message() + "; pass a writable folder with --data-dir");
  }
  platform::DesktopDeviceSettings device = platform::DesktopDeviceSettings::FromEnvironment();
  device.version = PADSHELF_VERSION;
  if (!options_.language.empty()) device.language = options_.language;
  device.networkOverride = options_.online;
  device_ = std::make_unique<platform::DesktopDevice>(device);
  random_ = std::make_unique<platform::StdRandom>();
  share_ = std::make_unique<platform::DesktopShareSheet>();
  capture_ = std::make_unique<platform::DesktopCapture>(*device_);

  RegisterAllTypes(registry_);
  world_ = std::make_unique<engine::World>(registry_);
  if (options_.size) world_->SetScreenSize(options_.size->width, options_.size->height);
  assets_ = std::make_unique<engine::Assets>(engine::Assets::Settings::UnderRoot(paths_.assets));
  assets_->IndexAhead();

  engine::MainThreadQueue& queue = world_->mainThread();
  platform::HttpSettings http;
  // Relative icon links resolve against the address of the document they came from: the activated one.
  http.currentBaseLink = [this] { return remoteConfig_ ? remoteConfig_->ActiveAddress() : paths_.configUrl; };
  // Offline (forced, or switched by the automation) outside requests fail, as on a phone.
  auto reachable = [device = device_.get()] {
    return device->NetworkReachability() != platform::Reachability::NotReachable;
  };
  http.networkReachable = reachable;
  http.cacheFolder = std::filesystem::path(device.cacheFolder) / "images";
  http_ = std::make_unique<platform::CurlHttp>(queue, http);
  platform::HttpRemoteConfigSettings remote;
  remote.url = paths_.configUrl;
  remote.dataDir = paths_.data;
  remote.networkReachable = reachable;
  remoteConfig_ = std::make_unique<platform::HttpRemoteConfig>(remote, queue);
  // A folder or disk that does not take writes (read-only media, a full disk): the app runs on what is
  // stored there and writes nothing, with one notice. A store started afresh loses what only it holds;
  // the content parsers take the lists again from the activated document.
  const std::string afterReset =
      std::string("coins, the policy answer and other settings start as on a first run") +
      (remoteConfig_->ActivatedValues().empty()
           ? ""
           : "; the catalogue is taken again from the stored configuration");
  prefs_ =
      TRY(platform::SqlitePreferences::OpenOrUnsaved((paths_.data / "prefs.sqlite").string(), afterReset));
  const bool writable = !prefs_->unsaved();
  // Analytics are not worth stopping the app for: without the file the events are dropped (in a run
  // that saves nothing, without a second notice).
  const std::string analyticsPath = (paths_.data / "analytics.jsonl").string();
  if (!writable) {
    analytics_ = platform::JsonlAnalytics::Discarding(analyticsPath, clock_);
  } else if (auto analytics = platform::JsonlAnalytics::Open(analyticsPath, clock_)) {
    analytics_ = std::move(*analytics);
  } else {
    engine::Log::Error(analytics.error().message + "; the app goes on without recording analytics");
  }
  // The user's own mappings reach SDL before its game-controller layer starts (the window's, or
  // the tester's), so that the pads plugged in already are known by them.
  pads_ = std::make_unique<Pads>(paths_.data, prefs_.get());
  pads_->LoadUserMappings();
  if (options_.padTester) pads_->Start();
  ads_ = std::make_unique<platform::SimulatedAds>(queue, platform::SimulatedAdsSettings{}, prefs_.get());
  // The plugin calls the opener on its UI thread; the device is used on the main thread only.
  java_ = std::make_unique<platform::DesktopJava>(queue, [this, &queue](const std::string& link) {
    queue.Post([this, link] { device_->OpenURL(link); });
    return true;
  });
  ProvideServices();
  OpenFrontEnd();
  if (options_.headless) {
    StartHeadlessVideo();
    if (auto started = StartHeadlessRenderer(); !started) engine::Log::Error(started.error().message);
  }

  world_->SetSceneLoader(engine::MakeSceneLoader(*assets_));
  if (!std::filesystem::exists(paths_.scene)) {
    return engine::Fail("padshelf: no scene file at '" + paths_.scene.string() +
                        "'; pass one with --scene FILE");
  }
  TRY_VOID(engine::LoadScene(*world_, *assets_, scene));
  DecodeShownPictures();  // overlaps the rest of the start and the first update
  TRY_VOID(OpenHelpBar(scene));
  TRY_VOID(OpenShareToast(scene));
  TRY_VOID(OpenLinkToast(scene));
  return OpenAdOverlay(scene);
}

void App::StartHeadlessVideo() {
  // Video that is already running was started elsewhere; headlessVideo_ stays false, so the
  // destructor leaves it alone.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return;
  // SDL picks its driver while video starts, so the hint has to be set first.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    engine::Log::Info(std::string("share: no video driver for a clipboard (") + SDL_GetError() +
                      "); shared texts are written to the log instead");
    return;
  }
  headlessVideo_ = true;
}

engine::Result<> App::OpenShareToast(engine::SceneReadAhead& ahead) {
  const engine::Ref<ShareToast> toast = TRY(OpenOverlay<ShareToast>(
      *world_, *assets_, ahead, "ShareToast", "share", "share notices are only logged"));
  if (!toast) return {};
  share_->SetNoticeListener([toast](const platform::ShareNotice& notice) {
    if (ShareToast* t = toast.get()) t->Show(notice);
  });
  return {};
}

engine::Result<> App::OpenLinkToast(engine::SceneReadAhead& ahead) {
  const engine::Ref<LinkToast> toast = TRY(OpenOverlay<LinkToast>(*world_, *assets_, ahead, "LinkToast",
                                                                  "device", "link notices are only logged"));
  device_->SetLinkListener([toast](const platform::LinkNotice& notice) {
    const bool onClipboard = !notice.opened && platform::PutOnClipboard(notice.link);
    if (!notice.opened)
      engine::Log::Info(onClipboard ? "device: no link opener took " + notice.link +
                                          "; the link is on the clipboard, paste it into a browser"
                                    : "device: no link opener took " + notice.link +
                                          " and there is no clipboard; open the link by hand");
    if (LinkToast* t = toast.get()) t->Show(notice, onClipboard);
  });
  return {};
}

engine::Result<> App::OpenHelpBar(engine::SceneReadAhead& ahead) {
  helpBar_ = TRY(
      OpenOverlay<HelpBar>(*world_, *assets_, ahead, "HelpBar", "help", "the buttons' help is not shown"));
  return {};
}

const Input* App::FocusInput() const {
  if (frontEnd_ && frontEnd_->input()) return frontEnd_->input();
  return headlessInput_.get();
}

void App::UpdateHelpBar() {
  const InputMode& mode = frontEnd_ ? frontEnd_->inputMode() : headlessMode_;
  Input* input = frontEnd_ && frontEnd_->input() ? frontEnd_->input() : headlessInput_.get();
  const std::vector<HelpEntry> actions =
      input ? HelpFor(*world_, input->focused(), input->FocusableButtons()) : HelpFor(*world_, nullptr, {});
  helpGlyphs_ = mode.glyphs();
  if (HelpBar* bar = helpBar_.get()) {
    helpShown_ = bar->Show(actions, helpGlyphs_, mode.hidden());
    if (input) input->SetCoveredFoot(bar->coveredFoot());
  } else {
    helpShown_.clear();
  }
}

std::vector<engine::DumpHelp> App::HelpShown() const {
  std::vector<engine::DumpHelp> out;
  for (const HelpEntry& e : helpShown_) {
    const Glyph g = GlyphFor(helpGlyphs_, e.button);
    std::string glyph = g.text;
    if (g.shape == GlyphShape::Cross) glyph = "cross";
    if (g.shape == GlyphShape::Ring) glyph = "circle";
    if (g.shape == GlyphShape::Square) glyph = "square";
    if (g.shape == GlyphShape::Triangle) glyph = "triangle";
    out.push_back({ButtonName(e.button), e.action, glyph});
  }
  return out;
}

engine::Result<> App::OpenAdOverlay(engine::SceneReadAhead& ahead) {
  const auto file = assets_->settings().prefabs / "AdOverlay.json";
  if (!std::filesystem::exists(file)) {
    engine::Log::Info("ads: no " + file.string() +
                      "; the consent dialog and videos are answered automatically");
    return {};
  }
  engine::GameObject* prefab = TRY(engine::LoadPrefab(*world_, *assets_, "AdOverlay", &ahead));
  engine::GameObject* overlay = world_->Instantiate(*prefab);
  world_->DontDestroyOnLoad(overlay);
  auto* dialogs = overlay->GetComponent<AdDialogs>();
  if (!dialogs) {
    return engine::Fail("ads: the prefab " + file.string() +
                        " has no AdDialogs component on its root; add one");
  }
  // Without a user (headless, or a script driving the run) the consent dialog answers itself.
  dialogs->answerConsentAutomatically = options_.headless || !options_.script.empty();
  dialogs->autoAccept = ads_->settings().consentAccepted;
  dialogs->onDestroyed = [this] {
    if (ads_) ads_->SetPresenter(nullptr);
  };
  ads_->SetPresenter(dialogs);
  return {};
}

void App::ProvideServices() {
  engine::World& w = *world_;
  w.Provide<engine::Assets>(assets_.get());
  w.Provide<platform::Preferences>(prefs_.get());
  w.Provide<platform::Device>(device_.get());
  w.Provide<platform::Random>(random_.get());
  w.Provide<platform::Clock>(&clock_);
  w.Provide<platform::Http>(http_.get());
  w.Provide<platform::Analytics>(analytics_.get());
  w.Provide<platform::ShareSheet>(share_.get());
  w.Provide<platform::Capture>(capture_.get());
  w.Provide<platform::RemoteConfig>(remoteConfig_.get());
  w.Provide<platform::ConsentService>(ads_.get());
  w.Provide<platform::AdService>(ads_.get());
  w.Provide<platform::Java>(java_.get());
  w.Provide<Pads>(pads_.get());
}

int App::Run() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnSignal);
  engine::RunnerSettings settings;
  settings.step = options_.step;
  // The monkey never quits the app on purpose.
  settings.monkey.avoid = {"IniciandoApp.SalirDelJuego", "IniciandoApp.ExitGame"};
  engine::Runner runner(*world_, *this, settings);
  int status = RunFrames(runner);
  Leave();
  // The app stops while the last command's screenshot is written; the run ends when both are done.
  Stop();
  if (auto written = runner.FinishWrites(); !written) {
    std::cerr << written.error().message << "\n";
    status = 1;
  }
  return status;
}

int App::RunFrames(engine::Runner& runner) {
  if (!options_.script.empty()) {
    if (auto done = runner.Run(script_, options_.script.string()); !done) {
      std::cerr << done.error().message << "\n";
      return 1;
    }
    return 0;
  }
  if (frontEnd_) return frontEnd_->Run(*world_, *this);
  runner.RunUntilQuit();
  return 0;
}

void App::Leave() {
  // Every way out (Leave, the window's close, a signal, the end of a script) leaves as Leave does:
  // what the user was shown as done is stored before the services stop.
  if (g_interrupted != 0) {
    const char* name = strsignal(g_interrupted);
    engine::Log::Info(std::string("padshelf: ") + (name ? name : "a signal") +
                      " received; leaving after the pending stores");
  } else if (closeRequested_ || (frontEnd_ && frontEnd_->closed() && !device_->quitRequested())) {
    engine::Log::Info("padshelf: the window was closed; leaving after the pending stores");
  }
  if (frontEnd_ && prefs_) SavePlacement(*prefs_, frontEnd_->window().placement());
  world_->RunBeforeQuit();
}

engine::Result<> App::Close() {
  if (!frontEnd_) {
    closeRequested_ = true;
    return {};
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return {};
}

engine::Result<> App::Resize(int width, int height) {
  if (!frontEnd_) return engine::Fail("resize: there is no window to resize");
  SDL_SetWindowSize(frontEnd_->window().window(), width, height);
  return {};
}

void App::WindowFrame() { frontEnd_->Step(*world_, *this, false); }

engine::Result<> App::Click(engine::Vector2 at, bool down) {
  if (!frontEnd_) return engine::Fail("click: there is no window to click in");
  frontEnd_->PushClick(at, down);
  return {};
}

engine::Result<> App::Wheel(engine::Vector2 at, engine::Vector2 steps) {
  if (!frontEnd_) return engine::Fail("scroll: there is no window to scroll in");
  frontEnd_->PushWheel(at, steps);
  return {};
}

void App::Deliver(const SDL_Event& event) {
  // In a window, input goes through the window system's queue as a user's does.
  if (frontEnd_) {
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
  } else {
    headlessMode_.Observe(event);
    KeyInput().HandleEvent(event);
  }
}

// A run without a script opens the window before the scene loads, so sounds that play on awake go
// through the audio device; without a display it goes on headless.
void App::OpenFrontEnd() {
  if (options_.headless) return;
  options_.headless = true;
  if (!DisplayNamed()) {
    std::cerr << "padshelf: no display found; running headless\n";
    return;
  }
  FrontEndSettings settings;
  if (options_.size) {
    settings.window.width = options_.size->width;
    settings.window.height = options_.size->height;
  }
  settings.language = options_.language.empty() ? device_->SystemLanguage() : options_.language;
  WindowPlacement placement{false, settings.window.width, settings.window.height, std::nullopt};
  if (prefs_) placement = LoadPlacement(*prefs_, placement);
  if (options_.fullscreen) placement.fullscreen = *options_.fullscreen;
  settings.window.fullscreen = placement.fullscreen;
  settings.window.width = placement.width;
  settings.window.height = placement.height;
  settings.window.position = placement.position;
  settings.window.icon = paths_.assets / "images" / "app_logo.png";
  auto opened = FrontEnd::Open(settings);
  if (!opened) {
    std::cerr << opened.error().message << "\n";
    return;
  }
  frontEnd_ = std::move(*opened);
  frontEnd_->Attach(*world_);
  frontEnd_->input()->SetDeadZoneSource(
      [pads = pads_.get()](SDL_JoystickID id, float fallback) { return pads->DeadZoneOf(id, fallback); });
  options_.headless = false;
}

void App::DecodeShownPictures() {
  for (const auto& texture : engine::ShownPictures(*world_)) pictures_->Decode(texture);
}

void App::AfterUpdate() {
  // The focus follows what this frame showed before anything reads it, as the window's does.
  if (headlessInput_) headlessInput_->Update(options_.step);
  UpdateHelpBar();
  // The first update shows what the start screens show (its pictures overlap the wait of that frame
  // and each other); later frames draw what they show as it comes.
  if (firstUpdateDone_) return;
  firstUpdateDone_ = true;
  DecodeShownPictures();
}

void App::PumpPadEvents() {
  if (frontEnd_ || !pads_ || !pads_->started()) return;
  SDL_PumpEvents();
  SDL_Event events[64];
  for (;;) {
    const int n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
    if (n <= 0) break;
    for (int i = 0; i < n; ++i) Deliver(events[i]);
  }
}

engine::Result<> App::Pad(const std::vector<std::string>& words) {
  const std::string& verb = words.at(1);
  if (verb == "attach") return pads_->Attach(words.at(2));
  if (verb == "detach") return pads_->Detach();
  if (verb == "button") return pads_->SetButton(words.at(2), words.at(3) == "1");
  if (verb == "axis") return pads_->SetAxis(words.at(2), std::stod(words.at(3)));
  return engine::Fail("pad: unknown pad command '" + verb + "'");
}

std::vector<engine::DumpPad> App::PadsShown() const {
  return pads_ ? pads_->Dump() : std::vector<engine::DumpPad>{};
}

void App::BeforeFrame() {
  PumpPadEvents();
  http_->Poll();
  ads_->Update(world_->time());
  device_->ReapOpeners();
  if (headless_) headless_->RenderCameras(*world_);
}

engine::Result<> App::SetNetwork(bool reachable) {
  device_->SetNetworkOverride(reachable);
  return {};
}

// The renderer took its language when it was created, so it has to be told separately from the
// device.
engine::Result<> App::SetLanguage(const std::string& name) {
  device_->SetLanguageOverride(name);
  if (headless_) headless_->renderer().SetLanguage(name);
  return {};
}

// 32-bit integers are widened for the dump; any other entry is read as a string.
engine::Result<std::vector<engine::DumpPref>> App::Prefs() {
  std::vector<engine::DumpPref> out;
  for (const auto& entry : prefs_->Entries()) {
    if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
      out.emplace_back(entry.key, static_cast<long long>(*i));
    } else {
      out.emplace_back(entry.key, std::get<std::string>(entry.value));
    }
  }
  return out;
}

engine::Result<> App::Screenshot(const std::filesystem::path& file) {
  if (!headless_ && !engine::ScreenReadback::current) TRY_VOID(StartHeadlessRenderer());
  if (headless_) headless_->Render(*world_);  // the state the script has reached, commands included
  if (!engine::ScreenReadback::current) {
    return engine::Fail("screenshot: '" + file.string() + "' cannot be written: nothing draws the screen");
  }
  return screenshots_.Start(*engine::ScreenReadback::current, file);
}

engine::Result<> App::FinishWrites() { return screenshots_.Finish(); }

// If Create fails, TRY returns before the assignment, so headless_ keeps its earlier value.
engine::Result<> App::StartHeadlessRenderer() {
  RendererSettings settings;
  settings.language = options_.language.empty() ? device_->SystemLanguage() : options_.language;
  headless_ = TRY(HeadlessRenderer::Create(settings));
  headless_->DrawOnRead(world_.get());
  return {};
}

TextLayout* App::FrameTextLayout() { return headless_ ? &headless_->renderer().textLayout() : nullptr; }

Input& App::KeyInput() {
  if (frontEnd_ && frontEnd_->input()) return *frontEnd_->input();
  if (!headlessInput_) {
    headlessInput_ = std::make_unique<Input>(*world_);
    headlessInput_->SetDeadZoneSource(
        [pads = pads_.get()](SDL_JoystickID id, float fallback) { return pads->DeadZoneOf(id, fallback); });
  }
  return *headlessInput_;
}

engine::Result<> App::Key(const std::string& name, bool down) {
  static const std::pair<const char*, SDL_GameControllerButton> kPad[] = {
      {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
      {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
      {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
      {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
      {"a", SDL_CONTROLLER_BUTTON_A},
      {"y", SDL_CONTROLLER_BUTTON_Y},
      {"lb", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
      {"rb", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
      {"x", SDL_CONTROLLER_BUTTON_X},
      {"start", SDL_CONTROLLER_BUTTON_START},
  };
  SDL_Event e{};
  for (const auto& [word, button] : kPad) {
    if (name != word) continue;
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    Deliver(e);
    return {};
  }
  static const std::pair<const char*, SDL_GameControllerAxis> kTriggers[] = {
      {"lt", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
      {"rt", SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
  };
  for (const auto& [word, axis] : kTriggers) {
    if (name != word) continue;
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = down ? SDL_JOYSTICK_AXIS_MAX : 0;
    Deliver(e);
    return {};
  }
  static const std::pair<const char*, SDL_Scancode> kKeys[] = {
      {"backspace", SDL_SCANCODE_BACKSPACE},
      {"back", SDL_SCANCODE_ESCAPE},
      {"pageup", SDL_SCANCODE_PAGEUP},
      {"pagedown", SDL_SCANCODE_PAGEDOWN},
      {"f3", SDL_SCANCODE_F3},
      {"f10", SDL_SCANCODE_F10},
      {"f11", SDL_SCANCODE_F11},
  };
  for (const auto& [word, scancode] : kKeys) {
    if (name != word) continue;
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    Deliver(e);
    return {};
  }
  return engine::Fail("key: no key named '" + name +
                      "'; use back, up, down, left, right, a, y, x, start, lb, rb, lt, rt, "
                      "pageup, pagedown or backspace (f11 switches full screen; f3 and f10 are the "
                      "keyboard's search and settings)");
}

const engine::GameObject* App::FocusedObject() const {
  const Input* input = FocusInput();
  const engine::Button* focused = input ? input->focused() : nullptr;
  return focused ? &focused->gameObject() : nullptr;
}

engine::Result<> App::Type(const std::string& text) {
  // SDL hands typed text over in pieces of fewer than 32 bytes, cut between characters.
  std::size_t at = 0;
  while (at < text.size()) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::size_t n = std::min(text.size() - at, sizeof(e.text.text) - 1);
    while (n > 1 && at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) --n;
    text.copy(e.text.text, n, at);
    Deliver(e);
    at += n;
  }
  return {};
}

bool App::QuitRequested() const {
  return g_interrupted != 0 || closeRequested_ || device_->quitRequested() ||
         (frontEnd_ && frontEnd_->closed());
}

}  // namespace desktop
