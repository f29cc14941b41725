// The in-memory preferences store for tests.
#include "platform/testing/MemoryPreferences.h"

#include <algorithm>

#include "engine/Log.h"

namespace platform::doubles {

// Holds preferences in a map whose values are either a whole number or a text, and logs each
// accepted change in order for tests to inspect. Setters and deletions first pass WriteAllowed,
// which can inject a failure, and WriteTogether uses the flag that failure sets to restore the
// earlier values.
bool MemoryPreferences::HasKey(const std::string& key) const { return values_.contains(key); }

std::int32_t MemoryPreferences::GetInt(const std::string& key, std::int32_t defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
  // The insert succeeds only once per key, so repeated reads log one error. FindString shares this
  // set.
  if (warned_.insert(key).second) engine::Log::Error("prefs: '" + key + "' holds a text, not a whole number");
  return defaultValue;
}

std::string MemoryPreferences::GetString(const std::string& key, const std::string& defaultValue) const {
  // A key holding a number also yields the default, since FindString returns nothing for it.
  return FindString(key).value_or(defaultValue);
}

std::optional<std::string> MemoryPreferences::FindString(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  if (warned_.insert(key).second) engine::Log::Error("prefs: '" + key + "' holds a whole number, not a text");
  return std::nullopt;
}

bool MemoryPreferences::WriteAllowed(const std::string& key) {
  // Counts down to a single failure: with failIn_ at 2 the first write passes, the second fails,
  // and at 0 later ones pass again.
  if (failIn_ <= 0 || --failIn_ > 0) return true;
  if (inTransaction_) transactionFailed_ = true;
  engine::Log::Error("prefs: could not store '" + key + "' (injected failure)");
  return false;
}

bool MemoryPreferences::WriteTogether(const std::function<void()>& writes) {
  // A nested call joins the outer group: it takes no snapshot and leaves any restoring to the
  // outermost call.
  if (inTransaction_) {
    writes();
    return !transactionFailed_;
  }
  const auto before = values_;
  inTransaction_ = true;
  transactionFailed_ = false;
  writes();
  inTransaction_ = false;
  // One refused write undoes the whole group, including writes accepted after it.
  if (transactionFailed_) values_ = before;
  return !transactionFailed_;
}

void MemoryPreferences::SetInt(const std::string& key, std::int32_t value) {
  if (!WriteAllowed(key)) return;
  values_[key] = value;
  writes_.push_back({PreferenceWrite::Kind::SetInt, key, value});
}

void MemoryPreferences::SetString(const std::string& key, const std::string& value) {
  if (!WriteAllowed(key)) return;
  values_[key] = value;
  writes_.push_back({PreferenceWrite::Kind::SetString, key, value});
}

void MemoryPreferences::DeleteKey(const std::string& key) {
  if (!WriteAllowed(key)) return;
  // Deleting a missing key changes no value but is still logged as a write.
  values_.erase(key);
  writes_.push_back({PreferenceWrite::Kind::DeleteKey, key, {}});
}

void MemoryPreferences::DeleteAll() {
  if (!WriteAllowed("*")) return;
  values_.clear();
  writes_.push_back({PreferenceWrite::Kind::DeleteAll, {}, {}});
}

// Saving skips WriteAllowed, so it neither fails nor uses up the countdown.
void MemoryPreferences::Save() { writes_.push_back({PreferenceWrite::Kind::Save, {}, {}}); }

std::vector<PreferenceEntry> MemoryPreferences::Entries() const {
  std::vector<PreferenceEntry> entries;
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  return entries;
}

int MemoryPreferences::saveCount() const {
  return static_cast<int>(std::count_if(writes_.begin(), writes_.end(), [](const PreferenceWrite& w) {
    return w.kind == PreferenceWrite::Kind::Save;
  }));
}

}  // namespace platform::doubles
