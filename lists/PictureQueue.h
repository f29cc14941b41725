// The line that the list entries' icon downloads wait in: a bounded number are asked of the download
// service at once, the entries nearest the visible band first, and entries far from the band wait
// until they come near. One per world; the entries (ListEntry) and the visibility pass use it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Task.h"

namespace engine {
class MainThreadQueue;
class World;
}  // namespace engine

namespace platform {
class Http;
}  // namespace platform

namespace padshelf {

struct PictureQueueSettings {
  // Icon downloads asked of the download service at once: enough to keep the transfers busy between
  // two frames (a freed place is given again at once, but the download starts in the entry's routine).
  int maxRequests = 256;
  // Places granted at once, on asking, before a refill has ordered the line (a lone entry, or the
  // first ones made of a new list before its visibility pass has placed them).
  int grantsOnAsking = 8;
  // An entry within this many screen heights of the visible band holds its picture (and may ask for it).
  float nearScreens = 1.0f;
  // An entry farther than this gives its picture back; it asks again once it is near.
  float farScreens = 2.0f;
};

class PictureQueue : public std::enable_shared_from_this<PictureQueue> {
 public:
  // One place in the line. The entry writes its distance from the band (in screen heights) while it
  // waits; `granted` settles when its download may start.
  struct Turn {
    float distance = 0;
    std::uint64_t order = 0;
    bool granted = false;
    bool left = false;
    engine::TaskSource<engine::Unit> source;
  };

  // Holds a place (waiting or granted) and gives it up when destroyed. Move-only.
  class Ticket {
   public:
    Ticket() = default;
    Ticket(std::shared_ptr<PictureQueue> queue, std::shared_ptr<Turn> turn)
        : queue_(std::move(queue)), turn_(std::move(turn)) {}
    Ticket(Ticket&&) noexcept = default;
    Ticket& operator=(Ticket&& other) noexcept;
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket() { Leave(); }

    engine::Task<engine::Unit> granted() const { return turn_->source.task(); }
    const std::shared_ptr<Turn>& turn() const { return turn_; }
    void Leave();

   private:
    std::shared_ptr<PictureQueue> queue_;
    std::shared_ptr<Turn> turn_;
  };

  // The world's queue, made on first use.
  static const std::shared_ptr<PictureQueue>& Of(engine::World& world);

  explicit PictureQueue(engine::MainThreadQueue& mainThread) : mainThread_(&mainThread) {}

  PictureQueueSettings settings;

  // A place for an entry at `distance` screen heights from the band. It is granted at once when a
  // request is free, nobody waits, the entry is within reach and few were granted so since the last
  // refill; otherwise by a refill from the main-thread queue (after this frame's visibility passes),
  // nearest first.
  Ticket Ask(float distance);
  // A waiting entry's distance changed: the order is worked out again before the next grant, and a
  // refill runs soon when the entry came within reach.
  void Moved(bool cameWithinReach);

  int inFlight() const { return inFlight_; }
  // Entries that wait for a place (those that left are swept from the line at the next ordering).
  std::size_t waiting() const {
    return static_cast<std::size_t>(std::count_if(
        waiting_.begin(), waiting_.end(), [](const auto& turn) { return !turn->left && !turn->granted; }));
  }

  // Listens to `http` (once per service) for the distance of the first picture that waits for room
  // among the decoded pictures.
  void Watch(platform::Http& http);
  // That distance from the band, in screen heights; infinity while no picture waits. An entry
  // farther than it gives its picture back, and takes none again until the distance grows past its
  // own, so a picture near the band never waits for room held by one farther away.
  float roomWantedAt() const { return roomWantedAt_; }
  // Runs each time that distance changes: the entries are to look again.
  std::function<void()> onRoomWanted;

  // The world is going: nothing more is posted to its main-thread queue.
  void Close() {
    mainThread_ = nullptr;
    onRoomWanted = nullptr;
  }

 private:
  void Leave(Turn& turn);
  void Grant(Turn& turn);
  void Wake();
  // Grants the free requests to the nearest waiting entries within reach.
  void Refill();
  // Works out the next few to grant, nearest first: one pass over the line, whatever its length.
  void Order();

  engine::MainThreadQueue* mainThread_;
  std::vector<std::shared_ptr<Turn>> waiting_;
  std::vector<std::shared_ptr<Turn>> next_;  // the nearest of `waiting_` within reach, nearest last
  bool ordered_ = false;                     // `next_` holds while no distance changed
  bool more_ = false;                        // more were within reach than `next_` took
  int inFlight_ = 0;
  std::uint64_t nextOrder_ = 0;
  bool refillPosted_ = false;
  int grantedOnAsking_ = 0;                  // since the last refill
  const platform::Http* watched_ = nullptr;  // compared only, never followed
  float roomWantedAt_ = std::numeric_limits<float>::infinity();
};

}  // namespace padshelf
