// Benchmarks for the image download pipeline: decoding one icon, and a batch of icons through the
// whole service (file links, so only the pipeline is measured), with the longest Poll per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Resources.h"
#include "platform/CurlHttp.h"

namespace {

// Fills red from x and green from y, each divided by the size, so the last pixel of a 128 icon
// gets 127/128 and no channel reaches 1. Blue and alpha stay constant.
std::vector<std::uint8_t> IconPng(int size) {
  engine::Texture2D texture(size, size, "icon");
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) texture.SetPixel(x, y, {x / float(size), y / float(size), 0.5f, 1.0f});
  }
  return texture.EncodeToPNG().value();
}

// The process id in the folder name keeps benchmark processes running at once apart. The caller
// removes the folder.
std::filesystem::path IconFolder(int count) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("padshelf-bench-icons-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Encoded once; files 0.png to count - 1 hold the same bytes.
  const auto png = IconPng(128);
  for (int i = 0; i < count; ++i) {
    std::ofstream out(dir / (std::to_string(i) + ".png"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  return dir;
}

void BM_DecodeIcon(benchmark::State& state) {
  const auto png = IconPng(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::Texture2D::DecodeImage(png, "icon"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeIcon)->Arg(64)->Arg(128)->Arg(256);

void BM_DownloadIcons(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto dir = IconFolder(count);
  engine::MainThreadQueue queue;
  platform::HttpSettings settings;
  // Nothing here writes remote.json: the link only places the base in the icon folder, and the
  // downloads below name their files relative to it.
  settings.baseLink = "file://" + (dir / "remote.json").string();
  // Declared after the queue it refers to, so it is destroyed first.
  platform::CurlHttp http(queue, settings);
  double longestPoll = 0;
  for (auto _ : state) {
    std::vector<platform::ImageDownload> downloads;
    for (int i = 0; i < count; ++i) downloads.push_back(http.DownloadImage(std::to_string(i) + ".png"));
    // Spins without sleeping until every download is done. Only Poll is inside the clock readings;
    // Drain runs after them, so its work counts towards the iteration time but not towards
    // longest_poll_ms.
    while (!std::all_of(downloads.begin(), downloads.end(), [](auto& d) { return d.IsDone(); })) {
      const auto start = std::chrono::steady_clock::now();
      http.Poll();
      longestPoll = std::max(
          longestPoll,
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      queue.Drain();
    }
  }
  // Items are icons: 10 iterations of 64 count as 640.
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["longest_poll_ms"] = longestPoll;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DownloadIcons)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
