// The line of icon downloads: a bounded number at once, nearest the visible band first.
#include "catalogue/PictureQueue.h"

#include <algorithm>

#include "engine/MainThreadQueue.h"
#include "engine/World.h"

namespace padshelf {
namespace {

// The world's queue lives in its static storage; the world's end closes it, while tickets still held
// by routines keep the object itself alive.
struct QueueSlot {
  std::shared_ptr<PictureQueue> queue;
  ~QueueSlot() {
    if (queue) queue->Close();
  }
};

bool Nearer(const std::shared_ptr<PictureQueue::Turn>& a, const std::shared_ptr<PictureQueue::Turn>& b) {
  return a->distance != b->distance ? a->distance < b->distance : a->order < b->order;
}

}  // namespace

PictureQueue::Ticket& PictureQueue::Ticket::operator=(Ticket&& other) noexcept {
  if (this != &other) {
    Leave();
    queue_ = std::move(other.queue_);
    turn_ = std::move(other.turn_);
  }
  return *this;
}

void PictureQueue::Ticket::Leave() {
  if (queue_ && turn_) queue_->Leave(*turn_);
  queue_.reset();
  turn_.reset();
}

const std::shared_ptr<PictureQueue>& PictureQueue::Of(engine::World& world) {
  QueueSlot& slot = world.Statics<QueueSlot>();
  if (!slot.queue) slot.queue = std::make_shared<PictureQueue>(world.mainThread());
  return slot.queue;
}

PictureQueue::Ticket PictureQueue::Ask(float distance) {
  auto turn = std::make_shared<Turn>();
  turn->distance = distance;
  turn->order = nextOrder_++;
  if (waiting_.empty() && inFlight_ < settings.maxRequests && distance <= settings.nearScreens) {
    Grant(*turn);
  } else {
    waiting_.push_back(turn);
    Wake();
  }
  return Ticket(shared_from_this(), std::move(turn));
}

void PictureQueue::Wake() {
  if (refillPosted_ || !mainThread_) return;
  refillPosted_ = true;
  mainThread_->Post([weak = weak_from_this()] {
    if (auto queue = weak.lock()) queue->Refill();
  });
}

void PictureQueue::Leave(Turn& turn) {
  if (turn.left) return;
  turn.left = true;
  if (!turn.granted) {
    Wake();  // the refill takes it out of the line
    return;
  }
  --inFlight_;
  if (!waiting_.empty()) Wake();
}

void PictureQueue::Grant(Turn& turn) {
  turn.granted = true;
  ++inFlight_;
  turn.source.Complete({});
}

void PictureQueue::Refill() {
  refillPosted_ = false;
  std::erase_if(waiting_, [](const std::shared_ptr<Turn>& turn) { return turn->left; });
  const int free = settings.maxRequests - inFlight_;
  if (free <= 0 || waiting_.empty()) return;
  // Entries within reach first, then the nearest of them: one pass over the line, whatever its length.
  const float reach = settings.nearScreens;
  auto reachable =
      std::partition(waiting_.begin(), waiting_.end(),
                     [reach](const std::shared_ptr<Turn>& turn) { return turn->distance <= reach; });
  const auto count = std::min<std::ptrdiff_t>(free, reachable - waiting_.begin());
  if (count == 0) return;
  std::nth_element(waiting_.begin(), waiting_.begin() + (count - 1), reachable, Nearer);
  std::sort(waiting_.begin(), waiting_.begin() + count, Nearer);
  std::vector<std::shared_ptr<Turn>> chosen(waiting_.begin(), waiting_.begin() + count);
  waiting_.erase(waiting_.begin(), waiting_.begin() + count);
  // Granting resumes nothing at once (the routines wake in their own phase), so the line is settled
  // before any of them asks again.
  for (const auto& turn : chosen) Grant(*turn);
}

}  // namespace padshelf
