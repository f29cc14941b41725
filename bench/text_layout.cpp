// Text layout costs: a 200-character label laid out from nothing, again after the cache was cleared,
// and served from the cache, in a Latin, a Japanese and a Thai label.
#include <benchmark/benchmark.h>

#include <string>

#include "desktop/FontLibrary.h"
#include "desktop/TextLayout.h"
#include "engine/Log.h"

using namespace desktop;

namespace {

// The first 200 code points of a phrase repeated.
std::string Label(int script) {
  const std::u32string phrase =
      script == 0 ? std::u32string(U"Descarga juegos con mando, emuladores y vídeos. ")
      : script == 1 ? std::u32string(U"コントローラーで遊べるゲームとエミュレーターの一覧、")
                    : std::u32string(U"เกมที่เล่นด้วยจอยและอีมูเลเตอร์ ");
  std::u32string text;
  while (text.size() < 200) text += phrase;
  text.resize(200);
  return EncodeUtf8(text);
}

const char* Language(int script) { return script == 0 ? "Spanish" : script == 1 ? "Japanese" : "Thai"; }

LayoutRequest Request(int script, bool bestFit) {
  LayoutRequest request;
  request.text = Label(script);
  request.font.language = Language(script);
  request.size = 24;
  request.width = 500;
  request.height = 400;
  request.hAlign = HAlign::Center;
  request.vAlign = VAlign::Middle;
  request.bestFit = bestFit;
  request.minSize = 10;
  request.maxSize = 40;
  return request;
}

FontLibrary& Fonts() {
  static std::unique_ptr<FontLibrary> fonts = [] {
    engine::Log::SetEcho(false);
    return std::move(FontLibrary::Create().value());
  }();
  return *fonts;
}

// Fonts found and opened from nothing, then the layout.
void BM_LayoutFirstUse(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const LayoutRequest request = Request(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    auto fonts = FontLibrary::Create();
    TextLayout layout(**fonts);
    benchmark::DoNotOptimize(layout.Layout(request));
  }
}
BENCHMARK(BM_LayoutFirstUse)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A label not in the cache, with the fonts already open.
void BM_LayoutUncached(benchmark::State& state) {
  const LayoutRequest request = Request(static_cast<int>(state.range(0)), state.range(1) != 0);
  TextLayout layout(Fonts());
  layout.Layout(request);
  for (auto _ : state) {
    layout.ClearCache();
    benchmark::DoNotOptimize(layout.Layout(request));
  }
}
BENCHMARK(BM_LayoutUncached)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

// An unchanged label: a cache lookup.
void BM_LayoutCached(benchmark::State& state) {
  const LayoutRequest request = Request(static_cast<int>(state.range(0)), false);
  TextLayout layout(Fonts());
  layout.Layout(request);
  for (auto _ : state) benchmark::DoNotOptimize(layout.Layout(request));
}
BENCHMARK(BM_LayoutCached)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
