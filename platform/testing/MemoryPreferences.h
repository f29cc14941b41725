// An in-memory preferences store for tests: same reading rules as the real one, and a record of
// every write and save so a test can check what was stored and when it was saved.
#pragma once

#include <map>
#include <set>
#include <variant>
#include <vector>

#include "platform/Preferences.h"

namespace platform::doubles {

struct PreferenceWrite {
  enum class Kind { SetInt, SetString, DeleteKey, DeleteAll, Save };
  Kind kind;
  std::string key;  // empty for DeleteAll and Save
  std::variant<std::monostate, std::int32_t, std::string> value;
  friend bool operator==(const PreferenceWrite&, const PreferenceWrite&) = default;
};

class MemoryPreferences final : public Preferences {
 public:
  bool HasKey(const std::string& key) const override;
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const override;
  void SetInt(const std::string& key, std::int32_t value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const override;
  std::optional<std::string> FindString(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override;
  bool WriteTogether(const std::function<void()>& writes) override;
  std::vector<PreferenceEntry> Entries() const override;

  // Makes the `n`th write from now (1: the next) fail, as on a full disk: it is logged and not
  // applied, and a WriteTogether it belongs to keeps none of its writes.
  void FailWrite(int n) { failIn_ = n; }

  const std::vector<PreferenceWrite>& writes() const { return writes_; }
  int saveCount() const;
  // Forgets the record of writes; the stored values stay.
  void ClearWrites() { writes_.clear(); }

 private:
  // False (logged) when this write is the one made to fail.
  bool WriteAllowed(const std::string& key);

  std::map<std::string, std::variant<std::int32_t, std::string>> values_;
  std::vector<PreferenceWrite> writes_;
  int failIn_ = 0;
  bool inTransaction_ = false;
  bool transactionFailed_ = false;
  mutable std::set<std::string> warned_;
};

}  // namespace platform::doubles
