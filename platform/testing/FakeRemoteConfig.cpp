// The scriptable remote configuration double: tasks settle when the script or the test says so.
#include "platform/testing/FakeRemoteConfig.h"

#include <set>
#include <utility>

namespace platform::doubles {

// Settles remote configuration tasks as the test scripts them. Each operation logs its call and
// looks up its answer: Pending queues the task source for Settle, and the others resolve the task
// at once. A completed fetch copies the server's values to the fetched set, and a completed
// activate copies that to the active set, which GetValue reads before the defaults. Dependency
// checks have their own queue because their tasks carry a different result type.
void FakeRemoteConfig::SetAnswer(Operation operation, Answer answer) { answers_[operation] = answer; }

std::size_t FakeRemoteConfig::PendingCount(Operation operation) const {
  if (operation == Operation::CheckDependencies) return pendingChecks_.size();
  const auto it = pending_.find(operation);
  // An operation that never had a task queued may have no entry, which counts as zero.
  return it == pending_.end() ? 0 : it->second.size();
}

// The effect of a settled fetch or activate on the values and the fetch record.
void FakeRemoteConfig::Apply(Operation operation, Answer answer) {
  if (operation == Operation::Fetch && answer == Answer::Complete) {
    // This is a copy, so server values set later wait for the next completed fetch.
    fetched_ = remote_;
    info_.status = LastFetchStatus::Success;
    info_.reason = FetchFailureReason::None;
    info_.fetchTime = std::chrono::system_clock::now();
  } else if (operation == Operation::Fetch && answer == Answer::Fail) {
    // A failure keeps the earlier fetched values and fetch time; a cancelled fetch changes nothing
    // at all.
    info_.status = LastFetchStatus::Failure;
    info_.reason = FetchFailureReason::Error;
  } else if (operation == Operation::Activate && answer == Answer::Complete && fetched_) {
    // Replaces the whole active set: a key put there by SetActiveValue is lost unless the fetch
    // had it too. Before any completed fetch the values stay as they are, though the task still
    // completes.
    active_ = *fetched_;
  }
}

namespace {

constexpr const char* kFakeError = "remote-config: fake failure";

template <class T>
void Resolve(engine::TaskSource<T>& source, FakeRemoteConfig::Answer answer, T value,
             const std::string& error) {
  using Answer = FakeRemoteConfig::Answer;
  if (answer == Answer::Complete) source.Complete(std::move(value));
  if (answer == Answer::Fail) source.Fail(error);
  if (answer == Answer::Cancel) source.Cancel(error);
}

}  // namespace

bool FakeRemoteConfig::Settle(Operation operation, Answer answer, const std::string& error) {
  // Refused before the queue is touched, since Resolve does nothing for Pending and the removed
  // task would never settle.
  if (answer == Answer::Pending) return false;
  if (operation == Operation::CheckDependencies) {
    if (pendingChecks_.empty()) return false;
    auto source = pendingChecks_.front();
    pendingChecks_.pop_front();
    // The status is read now, so one set after the check began still counts.
    Resolve(source, answer, dependencyStatus_, error);
    return true;
  }
  auto& queue = pending_[operation];
  if (queue.empty()) return false;
  auto source = queue.front();
  queue.pop_front();
  // Applied before the task settles, so code waiting on it already sees the new values and fetch
  // record.
  Apply(operation, answer);
  Resolve(source, answer, engine::Unit{}, error);
  return true;
}

engine::Task<engine::Unit> FakeRemoteConfig::Start(Operation operation) {
  calls_.push_back(operation);
  engine::TaskSource<engine::Unit> source;
  // An operation without a script gets a zero-valued entry here, which is Pending because that
  // enumerator comes first. Reordering Answer would change this default.
  const Answer answer = answers_[operation];
  if (answer == Answer::Pending) {
    pending_[operation].push_back(source);
  } else {
    Apply(operation, answer);
    Resolve(source, answer, engine::Unit{}, kFakeError);
  }
  return source.task();
}

engine::Task<DependencyStatus> FakeRemoteConfig::CheckDependencies() {
  calls_.push_back(Operation::CheckDependencies);
  engine::TaskSource<DependencyStatus> source;
  const Answer answer = answers_[Operation::CheckDependencies];
  if (answer == Answer::Pending) {
    pendingChecks_.push_back(source);
  } else {
    Resolve(source, answer, dependencyStatus_, kFakeError);
  }
  return source.task();
}

engine::Task<engine::Unit> FakeRemoteConfig::SetDefaults(const ConfigDefaults& defaults) {
  // New defaults replace the old ones and take effect before the task settles, even when the
  // scripted answer is Pending or Fail.
  defaults_ = defaults;
  defaultTexts_.clear();
  for (const auto& [key, value] : defaults) defaultTexts_.emplace(key, ConfigDefaultText(value));
  return Start(Operation::SetDefaults);
}

engine::Task<engine::Unit> FakeRemoteConfig::Fetch(std::chrono::seconds cacheExpiry) {
  fetchExpiries_.push_back(cacheExpiry);
  return Start(Operation::Fetch);
}

engine::Task<engine::Unit> FakeRemoteConfig::Activate() { return Start(Operation::Activate); }

ConfigValue FakeRemoteConfig::GetValue(std::string_view key) const {
  // Presence decides, not content: an active empty text still hides the default.
  if (const auto it = active_.find(key); it != active_.end()) return ConfigValue(it->second);
  if (const auto it = defaultTexts_.find(key); it != defaultTexts_.end()) return ConfigValue(it->second);
  return ConfigValue();
}

std::vector<std::string> FakeRemoteConfig::Keys() const {
  // The set merges duplicates and sorts: active b, c and defaults a, b give a, b, c.
  std::set<std::string> keys;
  for (const auto& [key, value] : active_) keys.insert(key);
  for (const auto& [key, value] : defaultTexts_) keys.insert(key);
  return {keys.begin(), keys.end()};
}

}  // namespace platform::doubles
