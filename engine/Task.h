// An asynchronous result that a routine awaits or a component polls: pending until its source
// completes, faults or cancels it. Tasks are read and settled on the main thread only; outside
// services settle them through the main-thread queue.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class TaskStatus { Pending, Completed, Faulted, Cancelled };

template <class T>
class TaskSource;

template <class T>
class Task {
 public:
  Task() = default;

  bool IsValid() const { return state_ != nullptr; }
  TaskStatus status() const { return state_ ? state_->status : TaskStatus::Cancelled; }
  bool IsDone() const { return status() != TaskStatus::Pending; }
  bool IsCompleted() const { return status() == TaskStatus::Completed; }
  bool IsFaulted() const { return status() == TaskStatus::Faulted; }
  bool IsCancelled() const { return status() == TaskStatus::Cancelled; }
  // The result of a completed task; empty otherwise.
  const std::optional<T>& result() const { return state_->result; }
  // Why a task faulted or was cancelled.
  const std::string& error() const { return state_->error; }
  // Calls `listener` once the task is settled (at once when it already is), on the main thread.
  // A task that is not valid counts as settled.
  void WhenSettled(std::function<void()> listener) const {
    if (!state_ || state_->status != TaskStatus::Pending) {
      listener();
      return;
    }
    state_->listeners.push_back(std::move(listener));
  }

  // An already settled task.
  static Task FromResult(T value) {
    TaskSource<T> source;
    source.Complete(std::move(value));
    return source.task();
  }
  static Task FromError(std::string error) {
    TaskSource<T> source;
    source.Fail(std::move(error));
    return source.task();
  }

 private:
  friend class TaskSource<T>;
  struct State {
    TaskStatus status = TaskStatus::Pending;
    std::optional<T> result;
    std::string error;
    std::vector<std::function<void()>> listeners;
    void Notify() {
      auto called = std::move(listeners);
      listeners.clear();
      for (auto& listener : called) listener();
    }
  };
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

// The settling side of a task. Settling twice keeps the first outcome.
template <class T>
class TaskSource {
 public:
  TaskSource() : state_(std::make_shared<typename Task<T>::State>()) {}

  Task<T> task() const { return Task<T>(state_); }
  bool IsPending() const { return state_->status == TaskStatus::Pending; }

  void Complete(T value) {
    if (!IsPending()) return;
    state_->result = std::move(value);
    state_->status = TaskStatus::Completed;
    state_->Notify();
  }
  void Fail(std::string error) { Settle(TaskStatus::Faulted, std::move(error)); }
  void Cancel(std::string why = "cancelled") { Settle(TaskStatus::Cancelled, std::move(why)); }

 private:
  void Settle(TaskStatus status, std::string error) {
    if (!IsPending()) return;
    state_->error = std::move(error);
    state_->status = status;
    state_->Notify();
  }

  std::shared_ptr<typename Task<T>::State> state_;
};

// Result type for tasks that carry no value.
struct Unit {};

}  // namespace engine
