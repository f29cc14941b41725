// For the icon benchmarks: a local server of drawn icons that counts what it sends, and the
// catalogue list built from the real templates whose entries download those icons through the
// desktop download service, driven frame by frame as the desktop host does.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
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

namespace bench_support {

using Clock = std::chrono::steady_clock;
using namespace padshelf;

constexpr int kIconSize = 128;
constexpr float kStep = 1.0f / 60.0f;
constexpr auto kFramePeriod = std::chrono::microseconds(16'667);

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A 128x128 icon of its own: a gradient tinted by `index` with a little noise, so that every
// file differs and compresses about as a drawn icon does.
inline std::vector<std::uint8_t> IconPng(int index) {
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

inline Contenido Record(int i, const std::string& iconLink) {
  Contenido c;
  c.id = std::to_string(i);
  c.game = "Juego " + std::to_string(100000 + i);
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

// Icons at /icons/<n>.png (ETag, revalidated on every use) and a 404 at /missing/<n>.png.
struct IconServer {
  std::vector<std::vector<std::uint8_t>> pngs;
  std::atomic<int> bodies{0};
  std::atomic<int> notModified{0};
  support::LocalHttpServer server;

  explicit IconServer(int count) {
    for (int i = 0; i < count; ++i) pngs.push_back(IconPng(i));
    server.Get(R"(/icons/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
      const std::size_t i = std::stoul(req.matches[1].str());
      if (i >= pngs.size()) {
        res.status = 404;
        return;
      }
      const std::string etag = "\"icon-" + std::to_string(i) + "\"";
      res.set_header("ETag", etag);
      res.set_header("Cache-Control", "no-cache");
      if (req.get_header_value("If-None-Match") == etag) {
        ++notModified;
        res.status = 304;
        return;
      }
      ++bodies;
      const auto& png = pngs[i];
      res.set_content(reinterpret_cast<const char*>(png.data()), png.size(), "image/png");
    });
    server.Get(R"(/missing/(\d+)\.png)",
               [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Start();
  }

  std::string Icon(int i) const { return server.Url("/icons/" + std::to_string(i) + ".png"); }
  std::string Missing(int i) const { return server.Url("/missing/" + std::to_string(i) + ".png"); }
};

// The shell with its start-up finished, the record holder with one record per link, and a
// catalogue pop-up whose list template is the real ListaCatalogo prefab (with EntradaCatalogo).
struct IconScene {
  platform::testing::MemoryPreferences prefs;
  platform::testing::FakeDevice device;
  platform::FakeRemoteConfig remoteConfig;
  platform::StdRandom random{1u};
  engine::Assets assets{engine::Assets::Settings::UnderRoot(PADSHELF_SOURCE_DIR "/assets")};
  engine::TypeRegistry registry;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<platform::CurlHttp> http;
  AppManager* manager = nullptr;
  std::string error;

  IconScene(const std::vector<std::string>& links, platform::HttpSettings settings) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    desktop::RegisterAllTypes(registry);
    world = std::make_unique<engine::World>(registry);
    http = std::make_unique<platform::CurlHttp>(world->mainThread(), std::move(settings));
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
    for (std::size_t i = 0; i < links.size(); ++i) records.push_back(Record(static_cast<int>(i), links[i]));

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

  ~IconScene() {
    http.reset();  // no deliveries into a world that is going
    world.reset();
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

  struct Run {
    double buildMs = 0;           // the frame that builds the entries and asks for every icon
    double startMs = 0;           // the next one, which starts the entries' components
    double longestMs = 0;         // the longest frame after those two
    std::vector<double> frameMs;  // each frame after those two
    double totalMs = 0;           // from the build until every icon arrived or failed
    double framesMs = 0;          // the frames after the build, summed
    int frames = 0;
    int arrived = 0;
    int failed = 0;
  };

  // Opens the list and runs frames (paced at 60 per second, or back to back) until every entry has
  // its icon or an error, for at most `limit`.
  Run OpenAndWait(bool paced, std::chrono::seconds limit) {
    Run run;
    const auto begin = Clock::now();
    manager->InstanciaPlantilla();
    run.buildMs = Ms(Frame());
    const int wanted = static_cast<int>(
        manager->plantillaContenido->GetComponent<ContenidoPlantilla>()->botonesContenido.size());
    auto next = Clock::now() + kFramePeriod;
    while ((run.arrived = IconsArrived()) + (run.failed = ErrorsLogged()) < wanted &&
           Clock::now() - begin < limit) {
      if (paced) std::this_thread::sleep_until(next);
      next += kFramePeriod;
      const double ms = Ms(Frame());
      // The first frame after the build starts the new entries; the rest are what arrivals cost.
      if (run.frames == 0) {
        run.startMs = ms;
      } else {
        run.longestMs = std::max(run.longestMs, ms);
        run.frameMs.push_back(ms);
      }
      run.framesMs += ms;
      ++run.frames;
    }
    run.totalMs = Ms(Clock::now() - begin);
    return run;
  }

  // Frame times with the list open and nothing arriving, paced at 60 per second.
  std::vector<double> IdleFrames(int count) {
    std::vector<double> times;
    auto next = Clock::now() + kFramePeriod;
    for (int i = 0; i < count; ++i) {
      std::this_thread::sleep_until(next);
      next += kFramePeriod;
      times.push_back(Ms(Frame()));
    }
    return times;
  }
};

}  // namespace bench_support
