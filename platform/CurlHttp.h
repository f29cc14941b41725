// The desktop image download service: libcurl's multi interface driven from the main loop, with
// images decoded on a worker thread and delivered through the main-thread queue.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/MainThreadQueue.h"
#include "platform/Http.h"

namespace platform {

struct HttpSettings {
  // Links without a scheme resolve against this (the remote configuration document's address).
  std::string baseLink;
  // Whether the device can reach the network now; when it answers false a download fails at once,
  // as it would on a phone without network. None: always.
  std::function<bool()> networkReachable;
  // Downloads under way at once, decoding included; the rest wait in order of request.
  int maxParallel = 8;
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};
  // Largest body accepted, in bytes; a larger answer is stopped as soon as it passes this.
  std::size_t maxBytes = 8u * 1024u * 1024u;
  long maxRedirects = 5;
  // Largest decoded image, in pixels, checked from the image header before decoding.
  std::int64_t maxPixels = 4096LL * 4096LL;
};

class CurlHttp final : public Http {
 public:
  // `queue` must outlive this service; completions and the count of work in flight go through it.
  CurlHttp(engine::MainThreadQueue& queue, HttpSettings settings);
  // Stops the decode thread and every transfer; tasks still pending are cancelled and deliveries
  // already posted are dropped.
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  ImageDownload DownloadImage(const std::string& link) override;
  void Poll() override;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace platform
