// Decodes pictures that wait for their first draw on worker threads ahead of that draw; the app uses
// it for the pictures its first frame shows, while the rest of the start runs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Resources.h"

namespace engine {

class World;

// One picture's decode on a worker. Finished with a result, or without one when the decoder stopped
// first (the bytes are then still here and the texture decodes them itself).
struct PendingDecode {
  std::mutex mutex;
  std::condition_variable finishedChanged;
  bool finished = false;
  std::vector<std::uint8_t> bytes;
  std::string name;
  std::optional<Result<std::shared_ptr<Texture2D>>> result;
};

class PictureDecoder {
 public:
  explicit PictureDecoder(int maxThreads = 4);
  // Joins the workers; a picture not decoded by then decodes on first use as before.
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Starts decoding a picture that waits for its first use; its first use then waits for this decode
  // instead of decoding. A decoded picture is left alone. Main thread.
  void Decode(const std::shared_ptr<Texture2D>& texture);
  // Starts every worker now, so that no later decode makes a thread: making one waits for as long
  // as another thread is loading a library (libcurl on the start's first frame). Main thread.
  void StartWorkers();

 private:
  void Work();

  const std::size_t maxThreads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<PendingDecode>> queue_;
  bool stopping_ = false;
  std::size_t idle_ = 0;
  std::vector<std::thread> threads_;
};

// The textures of the images and raw images shown now (enabled, on objects active in the hierarchy),
// in tree order, each once.
std::vector<std::shared_ptr<Texture2D>> ShownPictures(const World& world);

}  // namespace engine
