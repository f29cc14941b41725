// Worker threads that decode waiting pictures ahead of their first draw.
#include "engine/PictureDecoder.h"

#include <algorithm>
#include <unordered_set>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace engine {

// Decodes pictures on up to maxThreads_ workers and hands each result back through a job shared
// with its texture. Decode moves the encoded bytes into the job and queues it; Work takes jobs in
// order, decodes with no lock held, then stores the outcome under the job's own mutex and
// notifies. The queue, stop flag and idle count are guarded by mutex_. ShownPictures, which needs
// no decoder, gathers the textures worth queueing.
PictureDecoder::PictureDecoder(int maxThreads)
    : maxThreads_(static_cast<std::size_t>(std::max(1, maxThreads))) {}

PictureDecoder::~PictureDecoder() {
  std::deque<std::shared_ptr<PendingDecode>> left;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    left.swap(queue_);
  }
  wake_.notify_all();
  // Marking unstarted jobs finished lets a thread waiting on one go on; otherwise it would wait
  // for a worker that never comes.
  for (auto& job : left) {
    std::lock_guard lock(job->mutex);
    job->finished = true;
  }
  for (auto& job : left) job->finishedChanged.notify_all();
  // A worker in mid-decode publishes its job before it sees stopping_, so this can block for one
  // whole decode.
  for (std::thread& t : threads_) t.join();
}

void PictureDecoder::Decode(const std::shared_ptr<Texture2D>& texture) {
  if (!texture || texture->ahead_ || texture->encoded_.empty()) return;
  auto job = std::make_shared<PendingDecode>();
  job->bytes = std::move(texture->encoded_);
  texture->encoded_.clear();
  job->name = texture->name_;
  texture->ahead_ = job;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    // A new thread blocks on mutex_ until this scope ends and counts as idle only after that, so a
    // second Decode arriving sooner starts another, up to maxThreads_.
    if (idle_ == 0 && threads_.size() < maxThreads_) threads_.emplace_back([this] { Work(); });
  }
  wake_.notify_one();
}

void PictureDecoder::StartWorkers() {
  std::lock_guard lock(mutex_);
  while (threads_.size() < maxThreads_) threads_.emplace_back([this] { Work(); });
}

void PictureDecoder::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    // The condition is tested before sleeping, so a job queued while this worker was decoding is
    // not missed.
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (stopping_) return;
    std::shared_ptr<PendingDecode> job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    // Only this thread touches the bytes until the job is marked finished.
    auto decoded = Texture2D::DecodeImage(job->bytes, job->name);
    {
      std::lock_guard jobLock(job->mutex);
      job->result = std::move(decoded);
      job->bytes.clear();
      job->bytes.shrink_to_fit();
      job->finished = true;
    }
    job->finishedChanged.notify_all();
    lock.lock();
  }
}

std::vector<std::shared_ptr<Texture2D>> ShownPictures(const World& world) {
  std::vector<std::shared_ptr<Texture2D>> out;
  std::unordered_set<const Texture2D*> seen;
  auto add = [&](const std::shared_ptr<Texture2D>& texture) {
    if (texture && seen.insert(texture.get()).second) out.push_back(texture);
  };
  for (GameObject* root : world.roots()) {
    for (Component* c : root->GetComponentsInChildren<Component>()) {
      if (!c->enabled() || c->gameObject().isTemplate()) continue;
      if (auto* image = dynamic_cast<Image*>(c)) {
        if (image->sprite) add(image->sprite->texture);
      } else if (auto* raw = dynamic_cast<RawImage*>(c)) {
        add(raw->texture);
      }
    }
  }
  return out;
}

}  // namespace engine
