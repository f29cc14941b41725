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
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/ui/RawImage.h"
#include "platform/CurlHttp.h"
#include "support/LocalHttpServer.h"
#include "unit/catalogue/CatalogueWorld.h"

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

// A record of the tests' kind whose icon is served by the local server.
Contenido Record(int i, const std::string& iconLink) {
  Contenido c = catalogue_test::Record(std::to_string(i), "Juego " + std::to_string(1000 + i), "Acción",
                                       "JUEGO", i % 2 ? "PAY" : "FREE", "PEGI_12");
  c.urlIcon = iconLink;
  return c;
}

// The icons, served at /icons/<n>.png.
struct IconServer {
  std::vector<std::vector<std::uint8_t>> pngs;
  support::LocalHttpServer server;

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

// The catalogue tests' world (the shell with its start-up finished) with the desktop download service,
// one record per icon in the holder, and a catalogue pop-up whose list template is the real
// ListaCatalogo prefab (with EntradaCatalogo).
struct IconScene {
  engine::Assets assets{engine::Assets::Settings::UnderRoot(PADSHELF_SOURCE_DIR "/assets")};
  catalogue_test::CatalogueWorld w;
  std::unique_ptr<platform::CurlHttp> http;  // NOTE: declared after the world, so it goes first
  AppManager* manager = nullptr;
  std::string error;

  IconScene() {
    w.provide = [this](engine::World& world) {
      platform::HttpSettings settings;
      settings.maxParallel = 8;
      http = std::make_unique<platform::CurlHttp>(world.mainThread(), settings);
      world.Provide<engine::Assets>(&assets);
      world.Provide<platform::Http>(http.get());
    };
    w.Build(false);
    auto& records = w.holder->botonesContenido;
    for (int i = 0; i < kIcons; ++i)
      records.push_back(Record(i, Server().server.Url("/icons/" + std::to_string(i) + ".png")));

    auto list = engine::LoadPrefab(*w.world, assets, "ListaCatalogo");
    if (!list) {
      error = list.error().message;
      return;
    }
    w.listTemplate = *list;
    manager = w.MakePopup();
    manager->CategoriaTodos();
    manager->OrdenPorNombreAZ();
  }

  AppGamesBuilder* Builder() const { return w.ListBuilder(); }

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
    w.world->Tick(kStep);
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
