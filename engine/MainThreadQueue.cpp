// Main-thread queue: a mutex-guarded list swapped out whole on each drain.
#include "engine/MainThreadQueue.h"

namespace engine {

// Collects calls from any thread under a mutex and hands them to Drain as one batch.
void MainThreadQueue::Post(std::function<void()> call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
  // Runs with mutex_ held, so a waker must not call the queue's locking methods.
  if (waker_) waker_();
}

void MainThreadQueue::SetWaker(std::function<void()> waker) {
  std::lock_guard lock(mutex_);
  waker_ = std::move(waker);
}

std::size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(calls_);
  }
  // Unlocked, so a call may itself Post; that one waits for the next Drain.
  for (auto& call : batch) call();
  return batch.size();
}

bool MainThreadQueue::HasPosted() const {
  std::lock_guard lock(mutex_);
  return !calls_.empty();
}

}  // namespace engine
