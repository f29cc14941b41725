// For the icon benchmarks: a local server of drawn icons that counts what it sends, and the
// catalogue list built from the real templates whose entries download those icons through the
// desktop download service, driven frame by frame as the desktop host does.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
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
#include "lists/PictureQueue.h"
#include "platform/CurlHttp.h"
#include "support/CatalogueWorld.h"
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

// A record of the tests' kind whose icon is `iconLink`.
inline Contenido Record(int i, const std::string& iconLink) {
  Contenido c = padshelf_test::Record(std::to_string(i), "Juego " + std::to_string(100000 + i), "Acción",
                                      "JUEGO", i % 2 ? "PAY" : "FREE", "PEGI_12");
  c.urlIcon = iconLink;
  return c;
}

// Icons at /icons/<n>.png (ETag, revalidated on every use) and a 404 at /missing/<n>.png.
struct IconServer {
  std::vector<std::vector<std::uint8_t>> pngs;
  std::atomic<int> bodies{0};
  std::atomic<int> notModified{0};
  padshelf_test::LocalHttpServer server;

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

// The catalogue tests' world (the shell with its start-up finished) with the desktop download service,
// one record per link in the holder, and a catalogue pop-up whose list template is the real
// ListaCatalogo prefab (with EntradaCatalogo). `line` says how the entries' line of downloads is set.
enum class Line {
  // Reaches every entry however far from the band and holds nothing back: every icon is asked for
  // in the frame that builds the list, as before the line existed (the whole pipeline at wire speed).
  EveryEntryAtOnce,
  // Reaches every entry, with the app's bound on downloads at once.
  EveryEntryBounded,
  // The app's own settings: only entries near the band are asked for.
  App,
};
struct IconScene {
  engine::Assets assets{engine::Assets::Settings::UnderRoot(PADSHELF_SOURCE_DIR "/assets")};
  padshelf_test::CatalogueWorld w;
  std::unique_ptr<platform::CurlHttp> http;  // NOTE: declared after the world, so it goes first
  AppManager* manager = nullptr;
  std::string error;

  IconScene(const std::vector<std::string>& links, const platform::HttpSettings& settings,
            Line line = Line::EveryEntryAtOnce) {
    engine::Log::SetEcho(false);
    w.provide = [this, settings](engine::World& world) {
      http = std::make_unique<platform::CurlHttp>(world.mainThread(), settings);
      world.Provide<engine::Assets>(&assets);
      world.Provide<platform::Http>(http.get());
    };
    w.Build(false);
    PictureQueueSettings& queue = PictureQueue::Of(*w.world)->settings;
    if (line != Line::App) queue.nearScreens = queue.farScreens = std::numeric_limits<float>::infinity();
    if (line == Line::EveryEntryAtOnce)
      queue.maxRequests = queue.grantsOnAsking = std::max<int>(1, static_cast<int>(links.size()));
    auto& records = w.holder->botonesContenido;
    for (std::size_t i = 0; i < links.size(); ++i) records.push_back(Record(static_cast<int>(i), links[i]));

    auto list = engine::LoadPrefab(*w.world, assets, "ListaCatalogo");
    if (!list) {
      error = list.error().message;
      return;
    }
    w.listTemplate = *list;
    manager = w.MakePopup();
    manager->CategoriaTodos();
    manager->OrdenPorNombreAZ();
    engine::Log::Clear();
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
