// The HTTP image download service that list entries use to fetch their icons and thumbnails.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Task.h"

namespace engine {
class Texture2D;
}

namespace platform {

using TextureTask = engine::Task<std::shared_ptr<engine::Texture2D>>;

// One image request: a task to poll or await (`co_await download`), plus the right to stop it.
// Destroying the handle releases the download, so a routine that ends or is abandoned stops its
// transfer. Move-only; main thread only.
class ImageDownload : public TextureTask {
 public:
  ImageDownload() = default;
  ImageDownload(TextureTask task, std::function<void()> release, std::function<void(float)> rerank = nullptr)
      : TextureTask(std::move(task)), release_(std::move(release)), rerank_(std::move(rerank)) {}
  ImageDownload(ImageDownload&& other) noexcept
      : TextureTask(std::move(other)),
        release_(std::exchange(other.release_, nullptr)),
        rerank_(std::exchange(other.rerank_, nullptr)) {}
  ImageDownload& operator=(ImageDownload&& other) noexcept {
    if (this != &other) {
      Release();
      TextureTask::operator=(std::move(other));
      release_ = std::exchange(other.release_, nullptr);
      rerank_ = std::exchange(other.rerank_, nullptr);
    }
    return *this;
  }
  ImageDownload(const ImageDownload&) = delete;
  ImageDownload& operator=(const ImageDownload&) = delete;
  ~ImageDownload() { Release(); }

  const TextureTask& task() const { return *this; }

  // Stops a download still under way: its task is cancelled and nothing is delivered later.
  // After completion it only frees the request. Safe to call more than once.
  void Release() {
    rerank_ = nullptr;
    if (auto release = std::exchange(release_, nullptr)) release();
  }

  // Gives a download under way a new rank (see Http::DownloadImage); nothing once it has settled or
  // been released.
  void Rerank(float rank) {
    if (rerank_ && !IsDone()) rerank_(rank);
  }

 private:
  std::function<void()> release_;
  std::function<void(float)> rerank_;
};

class Http {
 public:
  virtual ~Http() = default;

  // Starts downloading the image at `link`; a link without a scheme is resolved against the
  // service's base link. Failures fault the task with a text that starts with "http: " and names
  // the link. Completion is delivered on the main thread. `rank` orders the downloads under way
  // where they compete (for the room of decoded pictures): lower first, equal ones in request order;
  // ImageDownload::Rerank changes it.
  virtual ImageDownload DownloadImage(const std::string& link, float rank) = 0;
  ImageDownload DownloadImage(const std::string& link) { return DownloadImage(link, 0); }

  // Advances downloads without blocking; the host calls it once a frame on the main thread. A
  // service whose downloads advance on threads of their own does nothing here.
  virtual void Poll() = 0;

  // Hears, on the main thread, the rank of the first download whose picture waits for room among the
  // decoded pictures, each time that rank changes, and infinity once none waits: holders of pictures
  // ranked after it can give them back. One listener at a time; a service whose pictures are not
  // limited never calls it.
  virtual void OnRoomWanted(std::function<void(float)> listener) { static_cast<void>(listener); }
};

}  // namespace platform
