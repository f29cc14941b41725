// The desktop preferences store: one SQLite file in the data folder, written through at every call.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/Result.h"
#include "platform/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Each write is its own durable transaction (WAL, synchronous=FULL), so it survives a crash once the
// call returns; Save only checkpoints the log into the main file. One process owns a store at a
// time: it holds an exclusive lock on "<path>.lock" for as long as the store is open.
class SqlitePreferences final : public Preferences {
 public:
  // What the error line about a fresh store says it means, unless the host says more.
  static constexpr const char* kSettingsBackToDefaults = "settings are back to their defaults";

  // Opens the store at `path` (for example "<data>/prefs.sqlite"), creating it and its folder when
  // absent; a new store is written whole, so a file of no bytes is never one. A file that is not a
  // readable store (an empty one included) is moved aside as "<path>.corrupt-YYYYMMDD-HHMMSS" with
  // an error line that ends with `afterReset`, and a fresh store is opened in its place. Fails when
  // another process has the store open, or when the folder cannot be written.
  static engine::Result<std::unique_ptr<SqlitePreferences>> Open(
      const std::string& path, std::string_view afterReset = kSettingsBackToDefaults);
  // For a data folder that cannot be written: reads the store at `path` (when there is one) without
  // writing anything there or beside it; its values are copied into memory, where this run's writes
  // are kept until the store closes. A missing or unreadable file gives an empty store.
  static engine::Result<std::unique_ptr<SqlitePreferences>> OpenUnsaved(const std::string& path);
  // Open, and where the folder or the disk does not take the store (read-only, full), OpenUnsaved
  // with one error line that settings are not being saved. A store held by another process still fails.
  static engine::Result<std::unique_ptr<SqlitePreferences>> OpenOrUnsaved(
      const std::string& path, std::string_view afterReset = kSettingsBackToDefaults);

  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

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

  const std::string& path() const { return path_; }
  // True for a store opened with OpenUnsaved.
  bool unsaved() const { return unsaved_; }

 private:
  struct Statements {
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* same = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* all = nullptr;
  };

  SqlitePreferences(std::string path, int lockFd, sqlite3* db, bool unsaved);
  static engine::Result<std::unique_ptr<SqlitePreferences>> OpenStore(const std::string& path,
                                                                      std::string_view afterReset,
                                                                      bool& heldElsewhere);
  engine::Result<void> Prepare();
  // Runs one SQL text without results; gives SQLite's code.
  int Exec(const char* sql);
  // Runs a write statement whose parameters are bound; logs a failure naming `what`.
  void RunWrite(sqlite3_stmt* statement, const std::string& what);
  // Steps the read of `key` (the caller holds the statement in use): the stored value's column type, or
  // nothing when the key is absent or the read failed (warned once).
  std::optional<int> StepRead(const std::string& key) const;
  // The text under `key`; none when absent or of another kind (warned once, naming `shownDefault` as
  // what it reads as).
  std::optional<std::string> ReadText(const std::string& key, const std::string& shownDefault) const;
  // Whether `key` holds exactly the text `value`.
  bool HoldsText(const std::string& key, const std::string& value) const;
  // A statement keeps the buffers of the largest value it carried for its next use; after a large
  // value (a list text of megabytes) a freshly prepared one takes its place and they are given back.
  void ReleaseBuffersAfter(sqlite3_stmt*& statement, std::size_t valueBytes) const;
  // Logs `message` the first time `tag` is seen, so a per-frame read cannot flood the log.
  void WarnOnce(const std::string& tag, const std::string& message) const;

  std::string path_;
  int lockFd_ = -1;
  sqlite3* db_ = nullptr;
  mutable Statements statements_;
  bool unsaved_ = false;
  bool inTransaction_ = false;
  bool transactionFailed_ = false;
  mutable std::set<std::string> warned_;
};

}  // namespace platform
