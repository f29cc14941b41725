// The 200-entry list of distinct pictures at the pixel cap (4096 x 4096) that the memory benchmarks
// scroll, headless and in a window: its links, the entries that show a capped picture, and frames
// until the pictures settle.
#pragma once

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Resources.h"
#include "support/IconScene.h"
#include "support/LocalHttpServer.h"

namespace bench_support {

inline constexpr int kCapped = 200;
inline constexpr int kCappedSide = 4096;

inline std::vector<std::string> CappedLinks(const std::string& base) {
  std::vector<std::string> links;
  for (int i = 0; i < kCapped; ++i) links.push_back(base + "/capped/" + std::to_string(i) + ".png");
  return links;
}

// A local server of the list's pictures: the same PNG at the cap for every /capped/N.png.
class CappedPictureServer {
 public:
  CappedPictureServer() {
    const auto bytes = engine::Texture2D(kCappedSide, kCappedSide, "capped").EncodeToPNG().value();
    png_.assign(bytes.begin(), bytes.end());
    server_.Get(R"(/capped/(\d+)\.png)", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(png_, "image/png");
    });
    server_.Start();
  }
  int port() const { return server_.port(); }

 private:
  std::string png_;
  padshelf_test::LocalHttpServer server_;
};

// Entries that show a capped picture (one given back shows the template's placeholder again).
inline int ShownCapped(IconScene& scene) {
  int n = 0;
  for (auto* e : scene.Builder()->gameObject().GetComponentsInChildren<AppGame>(true))
    if (e->IconImage && e->IconImage->texture && e->IconImage->texture->width() == kCappedSide) ++n;
  return n;
}

// Runs `frame` until a second of frames (60) passes with no picture arriving or going, at most 60 s.
template <class Frame>
void SettlePictures(IconScene& scene, Frame frame) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int still = 0;
  auto last = std::make_pair(scene.http->pictureUse().bytes, ShownCapped(scene));
  while (still < 60 && std::chrono::steady_clock::now() < limit) {
    frame();
    const auto now = std::make_pair(scene.http->pictureUse().bytes, ShownCapped(scene));
    still = now == last ? still + 1 : 0;
    last = now;
  }
}

// A field of /proc/self/status in MiB: "VmRSS:" (resident) or "VmHWM:" (peak resident).
inline double StatusMiB(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field)) return std::stod(line.substr(field.size())) / 1024.0;
  return 0;
}

}  // namespace bench_support
