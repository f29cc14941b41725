// The queue through which outside threads hand completions to the main thread, plus a count of
// outside work still under way (the headless runner keeps app time behind real work while it is).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  // Safe from any thread; the call runs on the main thread at the next Drain.
  void Post(std::function<void()> call);
  // Main thread only: runs every call posted so far, in posting order. Returns how many ran.
  std::size_t Drain();

  // Outside work in flight (a transfer, a fetch, a decode). Safe from any thread.
  void BeginWork() { pending_.fetch_add(1, std::memory_order_relaxed); }
  void EndWork() { pending_.fetch_sub(1, std::memory_order_relaxed); }
  bool HasPendingWork() const { return pending_.load(std::memory_order_relaxed) > 0 || HasPosted(); }
  // Calls posted and not yet drained.
  bool HasPosted() const;
  // Called (from the posting thread) after each Post, so a front end that waits for events wakes.
  void SetWaker(std::function<void()> waker);

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> calls_;
  std::atomic<int> pending_{0};
  std::function<void()> waker_;
};

// Counts one piece of outside work for as long as it lives.
class PendingWork {
 public:
  explicit PendingWork(MainThreadQueue& queue) : queue_(&queue) { queue_->BeginWork(); }
  PendingWork(PendingWork&& other) noexcept : queue_(other.queue_) { other.queue_ = nullptr; }
  PendingWork& operator=(PendingWork&&) = delete;
  PendingWork(const PendingWork&) = delete;
  ~PendingWork() {
    if (queue_) queue_->EndWork();
  }

 private:
  MainThreadQueue* queue_;
};

}  // namespace engine
