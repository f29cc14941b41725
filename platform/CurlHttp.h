// The desktop image download service: libcurl's multi interface waiting on its sockets on a worker
// thread, images decoded on a few others and delivered through the main-thread queue, one decoded
// picture per link shared by every request for it, and an on-disk cache of the bodies.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "engine/Result.h"
#include "platform/Http.h"

namespace platform {

struct HttpSettings {
  // Links without a scheme resolve against this (the remote configuration document's address).
  std::string baseLink;
  // When set, asked at each request instead of baseLink: the address of the document the links come
  // from, which can change while the service runs (a document from another address is activated).
  std::function<std::string()> currentBaseLink;
  // Whether the device can reach the network now; when it answers false a download fails at once,
  // as it would on a phone without network. None: always.
  std::function<bool()> networkReachable;
  // Transfers under way at once; the rest wait in order of request. A slot is free again as soon
  // as its transfer ends (decoding does not hold it).
  int maxParallel = 8;
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};
  // Largest body accepted, in bytes; a larger answer is stopped as soon as it passes this.
  std::size_t maxBytes = 8u * 1024u * 1024u;
  long maxRedirects = 5;
  // Threads that decode images at once.
  int decodeThreads = 4;
  // Largest decoded image, in pixels, checked from the image header before decoding.
  std::int64_t maxPixels = 4096LL * 4096LL;
  // Folder of the on-disk image cache (Cache-Control, ETag and Last-Modified honoured; cached
  // images also serve while the network is unreachable). Empty: no disk cache.
  std::filesystem::path cacheFolder;
  // Size limit of that folder; the least recently used images go first.
  std::uint64_t cacheMaxBytes = 64u * 1024u * 1024u;
  // Decoded pixels (width x height x 4 bytes) of the downloaded pictures alive at once, with the
  // copies a renderer keeps of them (engine::Texture2D::budget). A picture that does not fit waits,
  // undecoded, until pictures in use are let go; one larger than the whole budget fails.
  std::uint64_t pictureBudgetBytes = 256u * 1024u * 1024u;
};

// The decoded bytes of the downloaded pictures alive now (with a renderer's copies of them), and the
// most there have been at once.
struct PictureUse {
  std::uint64_t bytes = 0;
  std::uint64_t peak = 0;
};

// The check a downloaded body passes before it is decoded: a PNG, JPEG or WebP header whose picture
// has at most `maxPixels` pixels. The error names the link as `shown`.
engine::Result<void> CheckImageHeader(const std::vector<std::uint8_t>& bytes, std::int64_t maxPixels,
                                      std::string_view shown);

class CurlHttp final : public Http {
 public:
  // `queue` must outlive this service; completions and the count of work in flight go through it.
  CurlHttp(engine::MainThreadQueue& queue, HttpSettings settings);
  // Stops the transfer and decode threads; tasks still pending are cancelled and deliveries
  // already posted are dropped.
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  using Http::DownloadImage;
  ImageDownload DownloadImage(const std::string& link, float rank) override;
  void Poll() override;
  void OnRoomWanted(std::function<void(float)> listener) override;

  // Any thread.
  PictureUse pictureUse() const;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace platform
