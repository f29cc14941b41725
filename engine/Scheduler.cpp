// The scheduler: a queue of deferred calls by due time, and routines kept by start order, parked
// while they wait for a task and woken by the task's settling.
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {
namespace {

using PromiseHandle = std::coroutine_handle<Routine::promise_type>;

// The innermost routine a chain of nested routines is waiting in.
PromiseHandle Innermost(PromiseHandle h) {
  // Stops at the routine whose child is missing or already done, so the result is the one to
  // resume next. With A awaiting B and B awaiting an unfinished C, it is C.
  while (h.promise().wait.kind == RoutineWait::Kind::Child && h.promise().wait.child &&
         !h.promise().wait.child.done()) {
    h = PromiseHandle::from_address(h.promise().wait.child.address());
  }
  return h;
}

}  // namespace

Scheduler::Scheduler() : woken_(std::make_shared<Woken>()) {}

// Coroutine handles don't free their frames by themselves, so the frames still suspended are
// destroyed here.
Scheduler::~Scheduler() { Clear(); }

// ---- deferred calls ----

void Scheduler::Schedule(Component& component, const OperationDesc& op, double due) {
  // The target is held as a reference that reads as null once the component is gone, but `op` is
  // kept by address and must outlive the queued call. The sequence number makes calls with equal
  // due times run in the order they were scheduled.
  deferred_.push({RefBase(&component), &op, due, deferredSeq_++});
}

void Scheduler::Cancel(const Component& component) {
  // A priority queue can't remove from its middle, so it is drained and refilled. Each kept call
  // retains its sequence number, so ties still resolve as before.
  std::vector<Deferred> kept;
  while (!deferred_.empty()) {
    if (deferred_.top().target.object() != &component) kept.push_back(deferred_.top());
    deferred_.pop();
  }
  for (auto& d : kept) deferred_.push(d);
}

void Scheduler::RunDue(double now) {
  // Calls scheduled while this phase runs wait for the next frame.
  const unsigned long long limit = deferredSeq_;
  std::vector<Deferred> later;
  while (!deferred_.empty() && deferred_.top().due <= now + kTimeEpsilon) {
    // Copied and popped before the call, because the operation may itself schedule or cancel and
    // so change the queue.
    Deferred d = deferred_.top();
    deferred_.pop();
    if (d.seq >= limit) {
      // Set aside instead of pushed back at once, or a new call that is already due would be
      // popped again without end. If the counter stood at 7 on entry, call 6 runs and call 7
      // waits.
      later.push_back(d);
      continue;
    }
    auto* c = static_cast<Component*>(d.target.object());
    if (!c) continue;
    c->world().Guard(c, d.op->name.c_str(), [&] { d.op->call(*c, Argument{}); });
  }
  for (auto& d : later) deferred_.push(d);
}

void Scheduler::RunBeforeQuit() {
  // Calls these calls schedule are dropped with the rest: the app is leaving.
  std::vector<Deferred> waiting;
  while (!deferred_.empty()) {
    waiting.push_back(deferred_.top());
    deferred_.pop();
  }
  for (Deferred& d : waiting) {
    auto* c = static_cast<Component*>(d.target.object());
    if (!c || !d.op->runsBeforeQuit) continue;
    c->world().Guard(c, d.op->name.c_str(), [&] { d.op->call(*c, Argument{}); });
  }
  while (!deferred_.empty()) deferred_.pop();
}

// ---- routines ----

void Scheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  const std::uint64_t id = nextId_++;
  Running& r = routines_.emplace(id, Running{RefBase(&owner), h}).first->second;
  // Counted before the first resumption, since that may already end the routine and End lowers the
  // count again.
  ++owner.liveRoutines_;
  if (ResumeOne(r)) {
    if (!r.running) Erase(id);
  } else {
    Classify(id, r);
  }
}

void Scheduler::End(Running& r) {
  // The flag lets the owner's count drop just once per routine, however many paths end it. The
  // coroutine frame is left for the caller to destroy.
  if (r.stopped) return;
  r.stopped = true;
  if (auto* owner = static_cast<Component*>(r.owner.object())) --owner->liveRoutines_;
}

void Scheduler::Erase(std::uint64_t id) {
  routines_.erase(id);
  polled_.erase(id);
}

template <class Ends, class Done>
void Scheduler::EndMatching(Ends ends, Done done) {
  for (auto it = routines_.begin(); it != routines_.end() && !done();) {
    Running& r = it->second;
    if (r.stopped || !ends(r)) {
      ++it;
      continue;
    }
    End(r);
    // Destroying a coroutine that isn't suspended is undefined behaviour, so a routine that is
    // stopped from within its own step is only marked; ResumeOne destroys it after the step
    // returns.
    if (r.running) {  // ends when its step returns
      ++it;
      continue;
    }
    r.handle.destroy();
    polled_.erase(it->first);
    it = routines_.erase(it);
  }
}

void Scheduler::StopWhere(bool (*ends)(const GameObject& object)) {
  EndMatching(
      [ends](const Running& r) {
        auto* owner = static_cast<Component*>(r.owner.object());
        return owner && ends(owner->gameObject());
      },
      [] { return false; });
}

void Scheduler::Stop(Component& owner) {
  // The live count lets the walk finish early: an owner with two routines among fifty is done
  // right after its second match.
  EndMatching([&owner](const Running& r) { return r.owner.object() == &owner; },
              [&owner] { return owner.liveRoutines_ <= 0; });
}

std::size_t Scheduler::routineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e.second.stopped; }));
}

void Scheduler::Clear() {
  for (auto& [id, r] : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  polled_.clear();
  // Listeners already given to tasks can still add ids later. That is harmless because `nextId_`
  // is never reset, so an old id can't match a new routine.
  woken_->ids.clear();
}

bool Scheduler::ResumeOne(Running& r) {
  if (r.stopped) return true;
  auto* owner = static_cast<Component*>(r.owner.object());
  // An inactive or vanished owner ends the routine instead of pausing it.
  if (!owner || !owner->gameObject().activeInHierarchy()) {
    End(r);
    r.handle.destroy();
    r.handle = {};
    return true;
  }
  auto h = Innermost(r.handle);
  r.running = true;
  h.resume();
  // A finished nested routine hands over to the one awaiting it, in the same frame.
  while (h.done() && h.promise().parent && !r.stopped) {
    h = PromiseHandle::from_address(h.promise().parent.address());
    h.resume();
  }
  r.running = false;
  const bool ended = r.stopped || r.handle.done();
  // The error lives in the coroutine's promise, so it must be logged before the frame is destroyed
  // below. It is rethrown only to read its text and goes no further.
  if (!r.stopped && r.handle.done() && r.handle.promise().error) {
    try {
      std::rethrow_exception(r.handle.promise().error);
    } catch (const std::exception& e) {
      LogCallFailure(owner, "routine", e.what());
    } catch (...) {
      LogCallFailure(owner, "routine", "unknown error");
    }
  }
  if (ended) {
    End(r);
    if (r.handle) r.handle.destroy();
    r.handle = {};
  }
  return ended;
}

void Scheduler::Classify(std::uint64_t id, Running& r) {
  const RoutineWait& wait = Innermost(r.handle).promise().wait;
  // A task whose predicate already holds is polled, so its resumption doesn't depend on a listener
  // being called.
  if (wait.kind != RoutineWait::Kind::Task || !wait.whenSettled || (wait.predicate && wait.predicate())) {
    r.parked = false;
    polled_.insert(id);
    return;
  }
  r.parked = true;
  polled_.erase(id);
  // The listener holds an id and a weak pointer, not the entry itself, so it does nothing if the
  // scheduler is gone, and Resume skips the id if the routine has ended.
  wait.whenSettled([woken = std::weak_ptr<Woken>(woken_), id] {
    if (auto list = woken.lock()) list->ids.push_back(id);
  });
}

void Scheduler::TakeWoken(std::uint64_t from, std::uint64_t limit, std::set<std::uint64_t>& into) {
  auto& ids = woken_->ids;
  if (ids.empty()) return;
  std::erase_if(ids, [&](std::uint64_t id) {
    if (id < from || id >= limit) return false;
    into.insert(id);
    return true;
  });
}

bool Scheduler::Ready(Running& r, bool endOfFrame, long long frame, double time) const {
  const RoutineWait& wait = Innermost(r.handle).promise().wait;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame:
      // A wait begun in frame 10 is over in frame 11, while an end-of-frame wait below can be over
      // in the same frame.
      return !endOfFrame && frame > wait.frame;
    case RoutineWait::Kind::Seconds:
      return !endOfFrame && time + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::EndOfFrame:
      return endOfFrame && frame >= wait.frame;
    case RoutineWait::Kind::Until:
    case RoutineWait::Kind::Task:
      return !endOfFrame && wait.predicate && wait.predicate();
    case RoutineWait::Kind::Child:
      return false;
  }
  return false;
}

void Scheduler::Resume(bool endOfFrame, long long frame, double time) {
  // Routines started during the phase wait for the next one; a routine woken during it by one
  // looked at earlier still resumes in it, in start order.
  const std::uint64_t limit = nextId_;
  // A copy, because resuming routines changes `polled_` during the walk. The set's order gives
  // start order.
  std::set<std::uint64_t> batch(polled_.begin(), polled_.end());
  // Task waits are never ready at the end of the frame. Taking their ids then would lose them, as
  // a parked routine is not in `polled_` either.
  if (!endOfFrame) TakeWoken(0, limit, batch);
  while (!batch.empty()) {
    const std::uint64_t id = *batch.begin();
    batch.erase(batch.begin());
    auto it = routines_.find(id);
    if (it == routines_.end()) continue;
    Running& r = it->second;
    if (r.stopped) {
      if (!r.running) Erase(id);
      continue;
    }
    if (!Ready(r, endOfFrame, frame, time)) {
      auto* owner = static_cast<Component*>(r.owner.object());
      // A routine that isn't ready but whose owner is inactive or gone falls through, so that
      // ResumeOne ends it.
      if (owner && owner->gameObject().activeInHierarchy()) continue;
    }
    if (ResumeOne(r)) {
      if (!r.running) Erase(id);
    } else {
      Classify(id, r);
    }
    // If resuming routine 5 settles the tasks of 3 and 8, then 8 joins this batch and 3 stays
    // listed for the next frame.
    if (!endOfFrame) TakeWoken(id + 1, limit, batch);
  }
}

std::optional<double> Scheduler::NextDue(double now) const {
  std::optional<double> due;
  if (!deferred_.empty()) due = deferred_.top().due;
  if (!woken_->ids.empty()) return now;
  // Parked routines are left out, since they have no due time; their settling shows in the woken
  // list checked above. With a call due at 5.0 and a routine waiting until 3.2, the result is 3.2.
  for (std::uint64_t id : polled_) {
    auto it = routines_.find(id);
    if (it == routines_.end() || it->second.stopped || !it->second.handle) continue;
    const RoutineWait& wait = Innermost(it->second.handle).promise().wait;
    if (wait.kind != RoutineWait::Kind::Seconds) return now;
    due = due ? std::min(*due, wait.until) : wait.until;
  }
  return due;
}

}  // namespace engine
