// The persistent key-value store of whole numbers and texts through which the app remembers its
// settings between runs. Keys and texts compare exactly. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One stored key with its value, for state dumps and the automation's checks.
struct PreferenceEntry {
  std::string key;
  std::variant<std::int32_t, std::string> value;
  friend bool operator==(const PreferenceEntry&, const PreferenceEntry&) = default;
};

class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual bool HasKey(const std::string& key) const = 0;
  // An absent key, or one that holds a text, reads as `defaultValue`.
  virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const = 0;
  virtual void SetInt(const std::string& key, std::int32_t value) = 0;
  // An absent key, or one that holds a whole number, reads as `defaultValue`.
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = {}) const = 0;
  // The text under `key`, or none when the key is absent or holds a whole number: one read where
  // HasKey and GetString would be two (a lookup can cost a read of a large neighbouring value).
  virtual std::optional<std::string> FindString(const std::string& key) const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Flushes to persistent storage. Writes do not wait for it: each is kept when its call returns.
  virtual void Save() = 0;

  // Runs `writes` (this store's SetInt, SetString, DeleteKey and DeleteAll calls) as one transaction:
  // every write in it is kept, or, when one fails, none is (logged). `writes` always runs to its end;
  // gives whether its writes were kept. A call inside `writes` joins the transaction under way.
  virtual bool WriteTogether(const std::function<void()>& writes) = 0;

  // Every stored key, sorted by key.
  virtual std::vector<PreferenceEntry> Entries() const = 0;
};

}  // namespace platform
