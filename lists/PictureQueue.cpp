// The line of icon downloads: a bounded number at once, nearest the visible band first.
#include "lists/PictureQueue.h"

#include <algorithm>

#include "engine/MainThreadQueue.h"
#include "engine/World.h"
#include "platform/Http.h"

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
  if (!slot.queue) {
    slot.queue = std::make_shared<PictureQueue>(world.mainThread());
    // The next visibility passes run again, so the entries hear the new distance.
    slot.queue->onRoomWanted = [&world] { world.NoteChange(); };
  }
  return slot.queue;
}

void PictureQueue::Watch(platform::Http& http) {
  if (watched_ == &http) return;
  watched_ = &http;
  http.OnRoomWanted([weak = weak_from_this()](float screens) {
    auto queue = weak.lock();
    if (!queue) return;
    queue->roomWantedAt_ = screens;
    if (queue->onRoomWanted) queue->onRoomWanted();
  });
}

PictureQueue::Ticket PictureQueue::Ask(float distance) {
  auto turn = std::make_shared<Turn>();
  turn->distance = distance;
  turn->order = nextOrder_++;
  if (waiting_.empty() && inFlight_ < settings.maxRequests && distance <= settings.nearScreens &&
      grantedOnAsking_ < settings.grantsOnAsking) {
    ++grantedOnAsking_;
    Grant(*turn);
  } else {
    waiting_.push_back(turn);
    ordered_ = false;
    Wake();
  }
  return Ticket(shared_from_this(), std::move(turn));
}

void PictureQueue::Moved(bool cameWithinReach) {
  ordered_ = false;
  if (cameWithinReach) Wake();
}

void PictureQueue::Wake() {
  if (refillPosted_ || !mainThread_) return;
  refillPosted_ = true;
  mainThread_->Post([weak = weak_from_this()] {
    if (auto queue = weak.lock()) {
      queue->refillPosted_ = false;
      queue->grantedOnAsking_ = 0;
      queue->Refill();
    }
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
  // The freed place goes to the next entry at once, so transfers do not wait a frame for it.
  if (!waiting_.empty()) Refill();
}

void PictureQueue::Grant(Turn& turn) {
  turn.granted = true;
  ++inFlight_;
  turn.source.Complete({});
}

void PictureQueue::Refill() {
  while (inFlight_ < settings.maxRequests) {
    if (!ordered_ || (next_.empty() && more_)) Order();
    if (next_.empty()) return;  // nobody within reach
    std::shared_ptr<Turn> turn = std::move(next_.back());
    next_.pop_back();
    if (!turn->left && !turn->granted) Grant(*turn);
  }
}

void PictureQueue::Order() {
  std::erase_if(waiting_, [](const std::shared_ptr<Turn>& turn) { return turn->left || turn->granted; });
  next_.clear();
  ordered_ = true;
  const float reach = settings.nearScreens;
  auto reachable =
      std::partition(waiting_.begin(), waiting_.end(),
                     [reach](const std::shared_ptr<Turn>& turn) { return turn->distance <= reach; });
  // Enough for this refill and many more, so the places freed one by one seldom need a new pass.
  const std::ptrdiff_t want = std::max(1, settings.maxRequests - inFlight_) + 256;
  const std::ptrdiff_t count = std::min(want, reachable - waiting_.begin());
  more_ = count < reachable - waiting_.begin();
  if (count == 0) return;
  std::nth_element(waiting_.begin(), waiting_.begin() + (count - 1), reachable, Nearer);
  std::sort(waiting_.begin(), waiting_.begin() + count, Nearer);
  next_.assign(std::make_reverse_iterator(waiting_.begin() + count),
               std::make_reverse_iterator(waiting_.begin()));
}

}  // namespace padshelf
