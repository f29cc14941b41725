// Step-wise routines as C++20 coroutines. A routine is started with Component::StartCoroutine and
// suspends on one of the awaitables below; the World's scheduler resumes it when its wait is over
// (a routine waiting for a task is not looked at until the task settles).
//
//   Routine AppGame::DownloadIcon() {
//     auto task = http.DownloadImage(link);
//     co_await task;                      // until completed, faulted or cancelled
//     co_await Seconds(0.6f);
//     co_await NextFrame{};
//   }
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/Task.h"

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds, EndOfFrame, Until, Child, Task } kind = Kind::NextFrame;
  double until = 0;                 // Seconds: app time to resume at
  long long frame = 0;              // NextFrame: resume in a frame after this one
  std::function<bool()> predicate;  // Until; Task: whether the task is settled
  std::coroutine_handle<> child;    // Child: a nested routine run to its end first
  // Task: registers the call that wakes the routine once the task is settled.
  std::function<void(std::function<void()>)> whenSettled;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    std::coroutine_handle<> parent;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it to its end inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  // The nested routine starts at once, in the awaiting routine's frame.
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) {
    awaiting.promise().wait = {RoutineWait::Kind::Child, 0, 0, {}, handle_, {}};
    handle_.promise().parent = awaiting;
    return handle_;
  }
  void await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

 private:
  Handle handle_;
};

// The running frame and time, for awaitables (set by the World while it runs a frame).
double RoutineClockTime();
long long RoutineClockFrame();

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().wait = {RoutineWait::Kind::NextFrame, 0, RoutineClockFrame(), {}, {}, {}};
  }
  void await_resume() const noexcept {}
};

struct Seconds {
  explicit Seconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().wait = {
        RoutineWait::Kind::Seconds, RoutineClockTime() + seconds, RoutineClockFrame(), {}, {}, {}};
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().wait = {RoutineWait::Kind::EndOfFrame, 0, RoutineClockFrame(), {}, {}, {}};
  }
  void await_resume() const noexcept {}
};

struct Until {
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    h.promise().wait = {RoutineWait::Kind::Until, 0, RoutineClockFrame(), std::move(predicate), {}, {}};
  }
  void await_resume() const noexcept {}
};

// Awaiting a task resumes once it has completed, faulted or been cancelled.
template <class T>
struct TaskAwaiter {
  Task<T> task;
  bool await_ready() const { return task.IsDone(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    Task<T> t = task;
    h.promise().wait = {
        RoutineWait::Kind::Task,    0,  RoutineClockFrame(),
        [t] { return t.IsDone(); }, {}, [t](std::function<void()> wake) { t.WhenSettled(std::move(wake)); }};
  }
  const Task<T>& await_resume() const noexcept { return task; }
};

template <class T>
TaskAwaiter<T> operator co_await(const Task<T>& task) {
  return TaskAwaiter<T>{task};
}

}  // namespace engine
