// A scriptable remote configuration for tests: the test sets the server's values, decides how each
// call's task settles (at once or later by hand) and reads back the calls made.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/RemoteConfig.h"

namespace platform::doubles {

class FakeRemoteConfig final : public RemoteConfig {
 public:
  enum class Operation { CheckDependencies, SetDefaults, Fetch, Activate };
  // How a task settles: left pending for the test to settle with Settle, or at once.
  enum class Answer { Pending, Complete, Fail, Cancel };

  // Scripting. By default every task is left pending except SetDefaults, which completes at once.
  void SetAnswer(Operation operation, Answer answer);
  void SetDependencyStatus(DependencyStatus status) { dependencyStatus_ = status; }
  // The server's values, taken by the next fetch that completes.
  void SetRemoteValue(const std::string& key, const std::string& text) { remote_[key] = text; }
  // A value as if activated in an earlier run.
  void SetActiveValue(const std::string& key, const std::string& text) { active_[key] = text; }
  void SetFetchInfo(const FetchInfo& info) { info_ = info; }

  // Settles the oldest pending task of that operation; false when none is pending. A completed
  // fetch takes the server's values and records a success, a failed one records an error; a
  // completed activate makes the fetched values current.
  bool Settle(Operation operation, Answer answer, const std::string& error = "remote-config: fake failure");
  std::size_t PendingCount(Operation operation) const;

  // Records.
  const std::vector<Operation>& calls() const { return calls_; }
  const ConfigDefaults& lastDefaults() const { return defaults_; }
  const std::vector<std::chrono::seconds>& fetchExpiries() const { return fetchExpiries_; }

  engine::Task<DependencyStatus> CheckDependencies() override;
  engine::Task<engine::Unit> SetDefaults(const ConfigDefaults& defaults) override;
  engine::Task<engine::Unit> Fetch(std::chrono::seconds cacheExpiry) override;
  engine::Task<engine::Unit> Activate() override;
  ConfigValue GetValue(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  const ConfigTexts& ActivatedValues() const override { return active_; }
  std::string Address() const override { return address; }
  std::string ActiveAddress() const override { return activeAddress.value_or(address); }

  // The document's address Address() reports; empty by default.
  std::string address;
  // Where the activated values came from, when it differs from `address`.
  std::optional<std::string> activeAddress;
  FetchInfo LastFetchInfo() const override { return info_; }

 private:
  using Texts = std::map<std::string, std::string, std::less<>>;

  void Apply(Operation operation, Answer answer);
  engine::Task<engine::Unit> Start(Operation operation);

  std::map<Operation, Answer> answers_{{Operation::SetDefaults, Answer::Complete}};
  DependencyStatus dependencyStatus_ = DependencyStatus::Available;
  Texts remote_;
  std::optional<Texts> fetched_;
  Texts active_;
  Texts defaultTexts_;
  ConfigDefaults defaults_;
  FetchInfo info_;
  std::vector<Operation> calls_;
  std::vector<std::chrono::seconds> fetchExpiries_;
  std::deque<engine::TaskSource<DependencyStatus>> pendingChecks_;
  std::map<Operation, std::deque<engine::TaskSource<engine::Unit>>> pending_;
};

}  // namespace platform::doubles
