// Benchmarks for drawing a frame of the demo scene (200 cards with downloaded icons, 20 labels in the
// app's languages) with the software renderer at 540 x 960, still and while scrolling; and the text
// layout of a 200-character label, fresh and from the cache.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "desktop/DemoScene.h"
#include "desktop/HeadlessRenderer.h"
#include "engine/Assets.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/ui/ScrollRect.h"
#include "platform/CurlHttp.h"

namespace {

// An empty PADSHELF_ASSETS counts as unset and falls back to the source tree.
std::filesystem::path AssetsFolder() {
  if (const char* assets = std::getenv("PADSHELF_ASSETS"); assets && *assets) return assets;
  return std::filesystem::path(PADSHELF_SOURCE_DIR) / "assets";
}

// The demo scene loaded, its icons downloaded, and a headless renderer for it.
struct DemoFrame {
  // Destruction runs in reverse order: the renderer and the download service go before the world
  // whose main-thread queue the service was given, and the assets outlive the world that holds a
  // plain pointer to them.
  engine::TypeRegistry registry;
  std::unique_ptr<engine::Assets> assets;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<platform::CurlHttp> http;
  std::unique_ptr<desktop::HeadlessRenderer> renderer;

  // Must return true before a benchmark uses the renderer or the world. A scene or renderer that
  // cannot be created gives false, but icons that miss the deadline do not: the frame is then
  // measured with what has arrived.
  bool Open() {
    engine::Log::SetEcho(false);
    engine::RegisterEngineTypes(registry);
    desktop::RegisterDemoTypes(registry);
    assets = std::make_unique<engine::Assets>(engine::Assets::Settings::UnderRoot(AssetsFolder()));
    world = std::make_unique<engine::World>(registry);
    world->SetScreenSize(540, 960);
    http = std::make_unique<platform::CurlHttp>(world->mainThread(), platform::HttpSettings{});
    // The world receives plain pointers and this struct keeps ownership. Both services are
    // provided before LoadScene, so they are in place when the scene's components come to life.
    world->Provide<engine::Assets>(assets.get());
    world->Provide<platform::Http>(http.get());
    world->SetSceneLoader(engine::MakeSceneLoader(*assets));
    if (auto loaded = engine::LoadScene(*world, *assets, assets->settings().scenes / "demo.json"); !loaded) {
      std::cerr << loaded.error().message << "\n";
      return false;
    }
    auto created = desktop::HeadlessRenderer::Create();
    if (!created) {
      std::cerr << created.error().message << "\n";
      return false;
    }
    renderer = std::move(*created);
    // Frames until every icon has arrived (bounded).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      // Poll comes before Tick, so each pass moves the downloads on and then runs a frame of the
      // scene.
      http->Poll();
      world->Tick(1.0f / 60);
      bool loading = false;
      for (const desktop::DemoIcon* icon : world->FindComponents<desktop::DemoIcon>())
        loading = loading || icon->loading();
      // The frame count keeps the loop from ending before the scene has run a few frames, even
      // when no icon reports that it is loading.
      if (!loading && world->frame() > 2) break;
      if (std::chrono::steady_clock::now() > deadline) {
        std::cerr << "bench: the demo icons did not arrive within 20 s\n";
        break;
      }
    }
    renderer->Render(*world);  // first uploads and layouts
    return true;
  }
};

void BM_DemoFrameStill(benchmark::State& state) {
  DemoFrame demo;
  if (!demo.Open()) {
    state.SkipWithError("the demo scene did not open");
    return;
  }
  for (auto _ : state) demo.renderer->Render(*demo.world);
  // The extra 1 is the frame Open drew before timing began: after 99 iterations the total is
  // divided by 100.
  state.counters["graphics/frame"] = static_cast<double>(demo.renderer->renderer().stats().graphicsDrawn) /
                                     static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_DemoFrameStill)->Unit(benchmark::kMillisecond);

void BM_DemoFrameScrolling(benchmark::State& state) {
  DemoFrame demo;
  if (!demo.Open()) {
    state.SkipWithError("the demo scene did not open");
    return;
  }
  // Takes the first ScrollRect found, so the demo scene must hold at least one.
  engine::ScrollRect* cards = demo.world->FindComponents<engine::ScrollRect>().front();
  float direction = 1;
  for (auto _ : state) {
    // Moves 37 units a frame. A positive step lowers the normalised position, so the direction
    // turns within 1 % of either end and the list keeps travelling back and forth; the new
    // direction applies from the next frame.
    cards->ScrollBy({0, 37 * direction});
    if (cards->verticalNormalizedPosition <= 0.01f) direction = -1;
    if (cards->verticalNormalizedPosition >= 0.99f) direction = 1;
    demo.renderer->Render(*demo.world);
  }
}
BENCHMARK(BM_DemoFrameScrolling)->Unit(benchmark::kMillisecond);

// 200 characters in several scripts, wrapped in a card-sized rectangle.
desktop::LayoutRequest LongLabel() {
  desktop::LayoutRequest request;
  std::string text;
  // Counts code points, not bytes, because the Japanese and Korean letters take three bytes each
  // in UTF-8.
  while (desktop::DecodeUtf8(text).size() < 200)
    text += "Play with a gamepad, juega con tu mando, ゲームパッドで遊ぼう, 게임패드 ";
  // Cutting the decoded text cannot split a character, as cutting the bytes could.
  const std::u32string codePoints = desktop::DecodeUtf8(text).substr(0, 200);
  text.clear();
  // Encodes back to UTF-8. Three bytes are enough because no character in the text lies above
  // U+FFFF. For example ゲ, U+30B2, becomes E3 82 B2: the top 4 bits, the middle 6 and the low 6.
  for (char32_t c : codePoints) {
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  request.text = text;
  request.font.family = "Noto Sans";
  request.size = 18;
  request.width = 480;
  request.height = 400;
  return request;
}

void BM_LayoutLabel200(benchmark::State& state) {
  engine::Log::SetEcho(false);
  auto fonts = desktop::FontLibrary::Create();
  if (!fonts) {
    state.SkipWithError(fonts.error().message.c_str());
    return;
  }
  desktop::TextLayout layout(**fonts);
  const desktop::LayoutRequest request = LongLabel();
  // Kept outside the timed loop, so that the uncached case measures layout and not the first
  // opening of fonts.
  layout.Layout(request);  // faces opened and advances measured once
  const bool cached = state.range(0) != 0;
  for (auto _ : state) {
    // With cached at 0 every iteration empties the cache first, and that clearing is part of the
    // measured time. With 1, the layout made before the loop is there to be found again.
    if (!cached) layout.ClearCache();
    benchmark::DoNotOptimize(layout.Layout(request));
  }
}
BENCHMARK(BM_LayoutLabel200)->Arg(0)->Arg(1)->ArgNames({"cached"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
