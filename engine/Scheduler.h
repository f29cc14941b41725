// The World's deferred calls and routines: what is due when, and resuming routines whose wait is
// over. A routine waiting for a task is parked until the task settles, so a frame looks only at the
// routines that can resume in it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Component;
class GameObject;
struct OperationDesc;

// Time steps add up in floating point; a due time this close counts as reached.
inline constexpr double kTimeEpsilon = 1e-5;

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // ---- deferred calls ----
  void Schedule(Component& component, const OperationDesc& op, double due);
  void Cancel(const Component& component);
  // Runs the calls due by `now`; calls scheduled meanwhile wait for the next frame.
  void RunDue(double now);
  std::size_t scheduledCount() const { return deferred_.size(); }
  // Runs now, in due order, every waiting call of an operation that runs before quit; drops the rest.
  void RunBeforeQuit();

  // ---- routines ----
  // Runs the routine to its first suspension now.
  void Start(Component& owner, Routine routine);
  void Stop(Component& owner);
  // Ends, in one walk, every routine whose owner's object `ends` names.
  void StopWhere(bool (*ends)(const GameObject& object));
  // Resumes the routines due in this frame's routine phase, or in its end-of-frame phase.
  void Resume(bool endOfFrame, long long frame, double time);
  std::size_t routineCount() const;
  // Ends every routine without resuming it (the world is ending).
  void Clear();

  // The earliest app time at which a deferred call or a routine waiting for seconds is due; a
  // routine that waits for the next frame, the end of the frame, a condition or a settled task
  // makes it `now`. Empty when nothing is scheduled.
  std::optional<double> NextDue(double now) const;

 private:
  struct Deferred {
    RefBase target;
    const OperationDesc* op;
    double due;
    unsigned long long seq;
    bool operator>(const Deferred& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct Running {
    RefBase owner;
    Routine::Handle handle;  // the outermost routine
    bool stopped = false;
    bool running = false;
    bool parked = false;  // waiting for a task that has not settled
  };
  // Ids of routines whose task settled; shared with the tasks' listeners, which may outlive us.
  struct Woken {
    std::vector<std::uint64_t> ids;
  };

  bool Ready(Running& r, bool endOfFrame, long long frame, double time) const;
  // Resumes one routine; returns true when it has ended.
  bool ResumeOne(Running& r);
  // After a resumption: parks the routine on its task, or keeps it looked at every frame.
  void Classify(std::uint64_t id, Running& r);
  void End(Running& r);
  // Ends every routine `ends` picks, until `done` says no more can match.
  template <class Ends, class Done>
  void EndMatching(Ends ends, Done done);
  void Erase(std::uint64_t id);
  // Moves the woken ids in [from, limit) into `into`; the others wait for a later phase.
  void TakeWoken(std::uint64_t from, std::uint64_t limit, std::set<std::uint64_t>& into);

  std::priority_queue<Deferred, std::vector<Deferred>, std::greater<>> deferred_;
  unsigned long long deferredSeq_ = 0;

  // Routines by start order; nodes never move, so an entry stays in place while its routine runs.
  std::map<std::uint64_t, Running> routines_;
  std::set<std::uint64_t> polled_;  // not parked: looked at every frame
  std::uint64_t nextId_ = 0;
  std::shared_ptr<Woken> woken_;
};

}  // namespace engine
