// Frame times of the main loop while a catalogue list built from the real templates receives 200
// icons over HTTP from a local server through the desktop download service (parallel cap 8).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/AppGame.h"
#include "catalogue/AppGamesBuilder.h"
#include "catalogue/AppManager.h"
#include "catalogue/TextOrder.h"
#include "content/ContenidoPlantilla.h"
#include "desktop/Registration.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/RawImage.h"
#include "platform/CurlHttp.h"
#include "platform/StdRandom.h"
#include "platform/testing/FakeDevice.h"
#include "platform/testing/FakeRemoteConfig.h"
#include "platform/testing/MemoryPreferences.h"
#include "shell/IniciandoApp.h"
#include "support/LocalHttpServer.h"

using namespace padshelf;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kIcons = 200;
constexpr int kIconSize = 128;
constexpr float kStep = 1.0f / 60.0f;
constexpr auto kFramePeriod = std::chrono::microseconds(16'667);
constexpr auto kGiveUpAfter = std::chrono::seconds(60);

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A 128x128 icon of its own: a gradient tinted by `index` with a little noise, so that every
// file differs and compresses about as a drawn icon does.
std::vector<std::uint8_t> IconPng(int index) {
  engine::Texture2D texture(kIconSize, kIconSize, "icon" + std::to_string(index));
  std::uint32_t noise = 2'654'435'761u * static_cast<std::uint32_t>(index + 1);
  const float tint = static_cast<float>(index % 50) / 50.0f;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      noise = noise * 1'664'525u + 1'013'904'223u;
      const float jitter = static_cast<float>(noise >> 28) / 255.0f;
      texture.SetPixel(x, y, {x / float(kIconSize), y / float(kIconSize) + jitter, tint, 1.0f});
    }
  }
  return texture.EncodeToPNG().value();
}

Contenido Record(int i, const std::string& iconLink) {
  Contenido c;
  c.id = std::to_string(i);
  c.game = "Juego " + std::to_string(1000 + i);
  c.package = "com.padshelf.bench.game" + c.id;
  c.urlPlayStore = "https://play.google.com/store/apps/details?id=" + c.package;
  c.urlIcon = iconLink;
  c.cate = "Acción";
  c.pegi = "PEGI_12";
  c.valoracion = "4.5";
  c.pago = i % 2 ? "PAY" : "FREE";
  c.tipo = "JUEGO";
  c.esVr = "FALSE";
  return c;
}

// The icons, served at /icons/<n>.png.
struct IconServer {
  std::vector<std::vector<std::uint8_t>> pngs;
  padshelf_test::LocalHttpServer server;

  IconServer() {
    for (int i = 0; i < kIcons; ++i) pngs.push_back(IconPng(i));
    server.Get(R"(/icons/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
      const std::size_t i = std::stoul(req.matches[1].str());
      if (i >= pngs.size()) {
        res.status = 404;
        return;
      }
      const auto& png = pngs[i];
      res.set_content(reinterpret_cast<const char*>(png.data()), png.size(), "image/png");
    });
    // Without it each answer's body waits for the client's delayed ACK (Nagle), about 40 ms a
    // request on loopback: a stall of this server, not of the download service.
    server.server().set_tcp_nodelay(true);
    server.Start();
  }
};

IconServer& Server() {
  static IconServer server;
  return server;
}

// The shell with its start-up finished, the record holder with one record per icon, and a
// catalogue pop-up whose list template is the real ListaCatalogo prefab (with EntradaCatalogo).
struct IconScene {
  platform::doubles::MemoryPreferences prefs;
  platform::doubles::FakeDevice device;
  platform::doubles::FakeRemoteConfig remoteConfig;
  platform::StdRandom random{1u};
  engine::Assets assets{engine::Assets::Settings::UnderRoot(PADSHELF_SOURCE_DIR "/assets")};
  engine::TypeRegistry registry;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<platform::CurlHttp> http;
  AppManager* manager = nullptr;
  std::string error;

  IconScene() {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    desktop::RegisterAllTypes(registry);
    world = std::make_unique<engine::World>(registry);
    platform::HttpSettings settings;
    settings.maxParallel = 8;
    http = std::make_unique<platform::CurlHttp>(world->mainThread(), settings);
    world->Provide<engine::Assets>(&assets);
    world->Provide<platform::Preferences>(&prefs);
    world->Provide<platform::Device>(&device);
    world->Provide<platform::Http>(http.get());
    world->Provide<platform::Random>(&random);
    world->Provide<platform::RemoteConfig>(&remoteConfig);
    UseTextOrder(*world, std::make_unique<TextOrder>("es"));

    world->BeginSceneBuild();
    for (const char* tag : {"SoundSource", "MusicSource"}) {
      engine::GameObject* source = world->CreateObject(tag);
      source->SetTag(tag);
      source->AddComponent<engine::AudioSource>()->playOnAwake = false;
    }
    auto* shell = world->CreateObject("App")->AddComponent<IniciandoApp>();
    shell->aceptadoConsent = true;  // no start-up sequence: finished by hand below
    shell->tiempoCargando = 1;
    shell->popupSinConexionGame = world->CreateObject("popupSinConexionGame");
    engine::GameObject* canvas = world->CreateObject("Canvas");
    Stretch(canvas);
    engine::GameObject* popup = world->CreateObject("popupCatalogo", canvas);
    Stretch(popup);
    engine::GameObject* place = world->CreateObject("PosLista", popup);
    Stretch(place);
    manager = popup->AddComponent<AppManager>();
    world->EndSceneBuild();
    world->Tick(kStep);
    shell->popupSinConexionGame->SetActive(false);
    shell->inicioTerminado = true;

    engine::GameObject* holder = world->CreateTemplate("Contenidos");
    auto& records = holder->AddComponent<ContenidoPlantilla>()->botonesContenido;
    for (int i = 0; i < kIcons; ++i)
      records.push_back(Record(i, Server().server.Url("/icons/" + std::to_string(i) + ".png")));

    auto list = engine::LoadPrefab(*world, assets, "ListaCatalogo");
    if (!list) {
      error = list.error().message;
      return;
    }
    manager->plantillaList = *list;
    manager->posPlantilla = place;
    manager->plantillaContenido = holder;
    manager->CategoriaTodos();
    manager->OrdenPorNombreAZ();
  }

  static void Stretch(engine::GameObject* o) {
    o->rect().SetAnchorMin({0, 0});
    o->rect().SetAnchorMax({1, 1});
    o->rect().SetSizeDelta({0, 0});
  }

  AppGamesBuilder* Builder() const {
    engine::GameObject* list = manager->plantillaMuestra.get();
    return list ? list->GetComponentInChildren<AppGamesBuilder>(true) : nullptr;
  }

  // Entries whose icon has replaced the template's placeholder: their loading indicator is gone.
  int IconsArrived() const {
    int n = 0;
    if (AppGamesBuilder* b = Builder())
      for (auto* e : b->gameObject().GetComponentsInChildren<AppGame>(true))
        if (e->objetoLoading && !e->objetoLoading->activeSelf() && e->IconImage && e->IconImage->texture) ++n;
    return n;
  }

  // Failed downloads end in an error line; they never arrive.
  static int ErrorsLogged() {
    const auto lines = engine::Log::Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [](const auto& l) { return l.level == engine::LogLevel::Error; }));
  }

  // One frame of the main loop, as the desktop host runs it.
  Clock::duration Frame() {
    const auto start = Clock::now();
    http->Poll();
    world->Tick(kStep);
    return Clock::now() - start;
  }
};

// range(0): 1 paces the frames at 60 per second as a display-synced loop does (completions pile up
// between frames), 0 runs them back to back.
void BM_CatalogueIconsArrive(benchmark::State& state) {
  const bool paced = state.range(0) != 0;
  Server();  // icons encoded and the server started outside the timing
  IconScene scene;
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  double buildMs = 0, maxMs = 0, sumMs = 0, totalMs = 0;
  int frames = 0, arrived = 0;
  for (auto _ : state) {
    const auto begin = Clock::now();
    scene.manager->InstanciaPlantilla();
    // The frame that builds the 200 entries and asks for every icon.
    buildMs = Ms(scene.Frame());
    auto next = Clock::now() + kFramePeriod;
    while ((arrived = scene.IconsArrived()) + IconScene::ErrorsLogged() < kIcons &&
           Clock::now() - begin < kGiveUpAfter) {
      if (paced) std::this_thread::sleep_until(next);
      next += kFramePeriod;
      const double ms = Ms(scene.Frame());
      maxMs = std::max(maxMs, ms);
      sumMs += ms;
      ++frames;
    }
    totalMs = Ms(Clock::now() - begin);
  }
  if (arrived < kIcons) {
    const auto lines = engine::Log::Lines();
    const std::string why =
        std::to_string(arrived) + " of " + std::to_string(kIcons) + " icons arrived" +
        (lines.empty() ? std::string(" within 60 s") : "; last log line: " + lines.back().text);
    state.SkipWithError(why.c_str());
    return;
  }
  state.counters["build_frame_ms"] = buildMs;
  state.counters["max_frame_ms"] = maxMs;
  state.counters["mean_frame_ms"] = frames ? sumMs / frames : 0;
  state.counters["frames"] = frames;
  state.counters["total_ms"] = totalMs;
  state.counters["icon_kb"] = static_cast<double>(Server().pngs[0].size()) / 1024.0;
}
BENCHMARK(BM_CatalogueIconsArrive)
    ->ArgName("paced")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
