// The SQLite preferences store: opening with lock and recovery, and one prepared statement per call.
#include "platform/SqlitePreferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <span>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace platform {

namespace {

// Stores settings in one SQLite file and falls back to a database in memory when that file cannot
// be used. Opening follows a fixed order: folder, lock, creation when absent, checks, moving a
// damaged store aside, then preparing the statements. Later calls bind, step and reset those
// shared statements, so each must be finished with one before another call uses it. Single writes
// pass through RunWrite, which shares the transaction flags with WriteTogether; a failed read or
// write is logged once instead of being returned to the caller.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Why a database could not be opened: a damaged file is recovered, anything else is reported.
struct OpenError {
  // True makes OpenStore move the file aside and start afresh; false leaves the file where it is.
  bool damaged = false;
  std::string message;
};

// Works on plain and extended codes alike, since an extended code keeps its primary code in the
// low byte: 779 (SQLITE_CORRUPT_INDEX) & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The message belongs to the connection, so this has to run before the connection is closed.
// Without a connection it gives SQLite's general text for the code.
std::string Describe(sqlite3* db, int code) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text + " (SQLite code " + std::to_string(code) + ")";
}

// Resets a statement and drops its bindings when a call is done with it.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    // A statement left on a row would keep its read transaction open.
    sqlite3_reset(statement_);
    // BindText binds pointers into the caller's strings, which may be gone by the next use of the
    // statement.
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// `index` counts from 1, as in ?1. The caller's string must stay alive and unchanged until the
// statement has been stepped and its bindings cleared.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // SQLITE_STATIC: the text outlives the step that reads it.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* bytes = sqlite3_column_text(statement, column);
  // Asked after the text, because fetching the text may convert the value, and the size must be
  // that of the converted form.
  const int size = sqlite3_column_bytes(statement, column);
  // SQLite gives a null pointer for a NULL value, from which a std::string cannot be built.
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size))
               : std::string();
}

const char* TypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "a whole number";
    case SQLITE_TEXT:
      return "a text";
    case SQLITE_FLOAT:
      return "a decimal number";
    case SQLITE_BLOB:
      return "binary data";
    default:
      return "no value";
  }
}

std::string Quoted(const std::string& key) { return "'" + key + "'"; }

// Runs one statement that returns at most one text row (a pragma); gives that text.
tl::expected<std::string, OpenError> ExecPragma(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return tl::unexpected(OpenError{IsDamage(rc), Describe(db, rc)});
  std::string text;
  rc = sqlite3_step(statement);
  // The first row is enough: quick_check may list many problems, but any first row other than "ok"
  // already tells of damage.
  if (rc == SQLITE_ROW) {
    text = ColumnText(statement, 0);
    // A statement with a row and one without (CREATE TABLE) now pass the same test below.
    rc = SQLITE_DONE;
  }
  // Finalized on both outcomes, since an unfinished statement would stop the caller from closing
  // the connection.
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return tl::unexpected(OpenError{IsDamage(rc), Describe(db, rc)});
  return text;
}

// Opens and checks the database file; closes it again on any failure.
tl::expected<sqlite3*, OpenError> OpenDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // Taken before the close, which frees the message. SQLite usually hands back a connection even
    // when opening fails, so it has to be closed here too.
    OpenError error{IsDamage(rc), Describe(db, rc)};
    sqlite3_close(db);
    return tl::unexpected(error);
  }
  sqlite3_extended_result_codes(db, 1);
  // Gathers the steps that can fail, so the connection is closed in one place whichever of them
  // stops.
  auto check = [&]() -> tl::expected<void, OpenError> {
    // Exclusive locking keeps other SQLite users out while we hold the store.
    if (auto r = ExecPragma(db, "PRAGMA locking_mode=EXCLUSIVE"); !r) return tl::unexpected(r.error());
    // The locking mode comes before this first use of the log, so SQLite keeps the log's index in
    // its own memory instead of a shared "-shm" file.
    auto mode = ExecPragma(db, "PRAGMA journal_mode=WAL");
    if (!mode) return tl::unexpected(mode.error());
    if (*mode != "wal")
      return tl::unexpected(
          OpenError{false, "the write-ahead log could not be enabled (mode " + *mode + ")"});
    // With a write-ahead log, FULL syncs the log at each commit; NORMAL could lose the latest
    // commits in a power cut.
    if (auto r = ExecPragma(db, "PRAGMA synchronous=FULL"); !r) return tl::unexpected(r.error());
    auto integrity = ExecPragma(db, "PRAGMA quick_check");
    if (!integrity) return tl::unexpected(integrity.error());
    if (*integrity != "ok") return tl::unexpected(OpenError{true, "integrity check failed: " + *integrity});
    // Adds the table where it is absent. An existing prefs table without the expected columns
    // passes here and is turned down by Prepare.
    if (auto r = ExecPragma(db, kSchema); !r) return tl::unexpected(r.error());
    return {};
  };
  if (auto checked = check(); !checked) {
    sqlite3_close(db);
    return tl::unexpected(checked.error());
  }
  return db;
}

// A file of no bytes reads as an empty database, but a store is never one: it is a store cut short.
bool IsEmptyFile(const std::string& path) {
  // A missing file, or one whose size cannot be read, gives false, so only a file known to have no
  // bytes counts as cut short.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec;
}

// Writes a new store whole (an empty database with its table), so a start killed while creating it
// leaves either no file or a sound one.
engine::Result<void> CreateStore(const std::string& path) {
  sqlite3* memory = nullptr;
  int rc = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(memory, kSchema, nullptr, nullptr, nullptr);
  sqlite3_int64 size = 0;
  // Gives the bytes the same database would have as a file. The buffer is separate from the
  // connection, so it outlives the close below and is released with sqlite3_free.
  unsigned char* bytes = rc == SQLITE_OK ? sqlite3_serialize(memory, "main", &size, 0) : nullptr;
  // Read before the connection closes. When every call succeeded but no bytes came back, the cause
  // is reported as lack of memory.
  const std::string why = rc == SQLITE_OK ? Describe(nullptr, SQLITE_NOMEM) : Describe(memory, rc);
  sqlite3_close(memory);
  if (!bytes) return engine::Fail("prefs: cannot make a new preferences store " + path + ": " + why);
  const auto written = engine::WriteFileAtomically(
      path, std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(size)), 0644);
  sqlite3_free(bytes);
  if (!written) {
    return engine::Fail("prefs: cannot create the preferences store " + path + ": " +
                        written.error().Describe() + "; check that the data folder is writable");
  }
  return {};
}

// Moves a file from `from` to `to` when it exists.
bool MoveIfPresent(const std::string& from, const std::string& to, std::string& error) {
  // A store may have no logs beside it, so a missing source counts as moved.
  if (std::rename(from.c_str(), to.c_str()) == 0 || errno == ENOENT) return true;
  error = "cannot rename " + from + " to " + to + ": " + std::strerror(errno);
  return false;
}

// Moves a damaged store (and the logs SQLite keeps beside it) to "<path>.corrupt-YYYYMMDD-HHMMSS".
engine::Result<std::string> MoveAside(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string aside = path + ".corrupt-" + stamp;
  // A second reset within the same second finds its name taken and gets "-2", the next one "-3",
  // and so on.
  for (int n = 2; std::filesystem::exists(aside) && n < 1000; ++n)
    aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);

  std::string error;
  if (!MoveIfPresent(path, aside, error)) return engine::Fail("prefs: " + error);
  // A stale log beside a fresh file would be replayed into it, so the logs go along.
  if (!MoveIfPresent(path + "-wal", aside + "-wal", error) ||
      !MoveIfPresent(path + "-journal", aside + "-journal", error)) {
    return engine::Fail("prefs: " + error);
  }
  // This file is only an index that SQLite rebuilds from the log, so it is removed instead of
  // kept.
  std::remove((path + "-shm").c_str());
  return aside;
}

// Takes the store's lock file; fails at once when another process holds it (`heldElsewhere`).
engine::Result<int> Lock(const std::string& path, bool& heldElsewhere) {
  // The lock sits on a file of its own because the store file can be renamed or replaced, and a
  // lock on it would stay with the old file.
  const std::string lockPath = path + ".lock";
  // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which would
  // hold the lock after this process ends.
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    return engine::Fail("prefs: cannot create the lock file " + lockPath + ": " + std::strerror(errno) +
                        "; check that the data folder is writable");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, because close may change errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      // Lets OpenOrUnsaved tell a store in use from a lock that failed for another reason.
      heldElsewhere = true;
      return engine::Fail("prefs: the preferences store " + path +
                          " is in use by another padshelf process; close that one, or start this one with "
                          "another --data-dir");
    }
    return engine::Fail("prefs: cannot lock " + lockPath + ": " + std::strerror(err));
  }
  // The open descriptor is the lock: the caller owns it, and closing it lets the next process in.
  return fd;
}

// Copies the database file at `path` into `memory`.
engine::Result<void> Backup(const std::string& path, int flags, sqlite3* memory) {
  sqlite3* file = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &file, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(memory, "main", file, "main");
    // -1 copies all pages in one step, and a finished copy gives SQLITE_DONE. When the backup
    // cannot start, SQLite leaves the error in the destination connection.
    rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
    if (backup) sqlite3_backup_finish(backup);
  }
  const std::string why = Describe(file, rc);
  sqlite3_close(file);
  // Success is SQLITE_DONE, not SQLITE_OK: an opened file whose pages were not all copied is a
  // failure.
  if (rc != SQLITE_DONE) return engine::Fail(why);
  return {};
}

// Copies the store at `path` into `memory` without writing beside it: the file and its write-ahead
// log are copied to a private temporary folder and read there, so values a crash left in the log are
// kept. Without a temporary folder the file is read where it is, read-only.
engine::Result<void> CopyIntoMemory(const std::string& path, sqlite3* memory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "padshelf-prefs-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X's in `pattern`, so the lines below use the
  // folder just made.
  if (ec || !::mkdtemp(pattern.data())) return Backup(path, SQLITE_OPEN_READONLY, memory);
  const fs::path copy = fs::path(pattern) / "prefs.sqlite";
  engine::Result<void> copied;
  // The log's copy must be named after the database's copy plus "-wal", or SQLite would not find
  // it and its values would be missing.
  if (fs::copy_file(path, copy, ec) &&
      (!fs::exists(path + "-wal") || fs::copy_file(path + "-wal", copy.string() + "-wal", ec))) {
    // Read-write, so SQLite can build the log's index beside the copy; the user's own file is not
    // opened.
    copied = Backup(copy.string(), SQLITE_OPEN_READWRITE, memory);
  } else {
    copied = engine::Fail("cannot copy it to " + copy.string() + ": " + ec.message());
  }
  // Passing `ec` keeps a failed removal from throwing; it does not change the result of the copy.
  fs::remove_all(pattern, ec);
  return copied;
}

}  // namespace

// Takes no lock and leaves the file at `path` unchanged, so it also works where the folder cannot
// be written.
engine::Result<std::unique_ptr<SqlitePreferences>> SqlitePreferences::OpenUnsaved(const std::string& path) {
  sqlite3* db = nullptr;
  if (const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr); rc != SQLITE_OK) {
    const std::string why = Describe(db, rc);
    sqlite3_close(db);
    return engine::Fail("prefs: cannot open an in-memory store: " + why);
  }
  sqlite3_extended_result_codes(db, 1);
  std::error_code ec;
  // With no file there, the run starts on an empty store and nothing is logged.
  if (std::filesystem::exists(path, ec)) {
    engine::Result<void> copied = IsEmptyFile(path) ? engine::Result<void>(engine::Fail("the file is empty"))
                                                    : CopyIntoMemory(path, db);
    if (!copied) {
      engine::Log::Error("prefs: the preferences store " + path + " could not be read (" +
                         copied.error().message + "); settings are back to their defaults for this run");
    }
  }
  // Checked even after a successful copy, because a backup copies pages without judging them,
  // damaged ones included.
  auto integrity = ExecPragma(db, "PRAGMA quick_check");
  if (!integrity || *integrity != "ok" || !ExecPragma(db, kSchema)) {
    // A copy that is not a usable store: start this run on an empty one.
    sqlite3_close(db);
    db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    if (auto made = ExecPragma(db, kSchema); !made) {
      sqlite3_close(db);
      return engine::Fail("prefs: cannot set up an in-memory store: " + made.error().message);
    }
  }
  // -1 says that no lock is held, and `true` makes Save do nothing. The object owns the connection
  // from here, so its destructor closes it if Prepare fails.
  std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(path, -1, db, true));
  TRY_VOID(store->Prepare());
  return store;
}

// Returns every failure to the caller, a store in use included. `afterReset` ends the log sentence
// "started a fresh store, so ..." and should tell what the user loses.
engine::Result<std::unique_ptr<SqlitePreferences>> SqlitePreferences::Open(const std::string& path,
                                                                           std::string_view afterReset) {
  bool heldElsewhere = false;
  return OpenStore(path, afterReset, heldElsewhere);
}

engine::Result<std::unique_ptr<SqlitePreferences>> SqlitePreferences::OpenOrUnsaved(
    const std::string& path, std::string_view afterReset) {
  bool heldElsewhere = false;
  auto store = OpenStore(path, afterReset, heldElsewhere);
  // A store held by another process stays an error. Other failures, such as a folder that cannot
  // be written, go on to a copy in memory.
  if (store || heldElsewhere) return store;
  engine::Log::Error(store.error().message +
                     "; starting on the values stored there, but settings are not being saved in this run");
  return OpenUnsaved(path);
}

engine::Result<std::unique_ptr<SqlitePreferences>> SqlitePreferences::OpenStore(const std::string& path,
                                                                                std::string_view afterReset,
                                                                                bool& heldElsewhere) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // A bare file name has an empty parent folder, and there is nothing to create for it.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) {
    return engine::Fail("prefs: cannot create the folder " + folder.string() +
                        " for the preferences store: " + ec.message() + "; check --data-dir");
  }
  // Taken before the file is looked at, so two starting processes cannot both create the store or
  // move it aside.
  const int lockFd = TRY(Lock(path, heldElsewhere));

  const auto create = [&]() -> engine::Result<void> {
    std::error_code missing;
    // When it cannot be told whether the file exists, nothing is created over it, and opening it
    // below reports the trouble.
    if (std::filesystem::exists(path, missing) || missing) return {};
    return CreateStore(path);
  };
  if (auto created = create(); !created) {
    ::close(lockFd);
    // No object owns the descriptor yet, so each early return up to the constructor call has to
    // close it first.
    return tl::unexpected(created.error());
  }
  // SQLite would accept a file of no bytes as a new database, so this is tested first. Such a file
  // is then moved aside, a new store is created, and that one is opened.
  tl::expected<sqlite3*, OpenError> db =
      IsEmptyFile(path) ? tl::unexpected(OpenError{true, "the file is empty"}) : OpenDatabase(path);
  // Only damage leads to a reset; a permission error or a full disk leaves the user's file in
  // place.
  if (!db && db.error().damaged) {
    auto aside = MoveAside(path);
    if (!aside) {
      ::close(lockFd);
      return tl::unexpected(aside.error());
    }
    engine::Log::Error("prefs: the preferences store " + path + " could not be read (" + db.error().message +
                       "); moved it aside as " + *aside + " and started a fresh store, so " +
                       std::string(afterReset));
    if (auto created = create(); !created) {
      ::close(lockFd);
      return tl::unexpected(created.error());
    }
    // Tried once more only: if the new store cannot be opened either, the test below reports it.
    db = OpenDatabase(path);
  }
  if (!db) {
    ::close(lockFd);
    return engine::Fail("prefs: cannot open the preferences store " + path + ": " + db.error().message +
                        "; check the data folder's permissions and free space");
  }

  // The object now owns the lock and the connection, so a failing Prepare releases both through
  // the destructor.
  std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(path, lockFd, *db, false));
  TRY_VOID(store->Prepare());
  return store;
}

SqlitePreferences::SqlitePreferences(std::string path, int lockFd, sqlite3* db, bool unsaved)
    : path_(std::move(path)), lockFd_(lockFd), db_(db), unsaved_(unsaved) {}

SqlitePreferences::~SqlitePreferences() {
  // Statements go first, since sqlite3_close refuses to close a connection that still has any.
  // Finalizing a null statement does nothing.
  for (sqlite3_stmt* statement : {statements_.has, statements_.get, statements_.set, statements_.same,
                                  statements_.remove, statements_.removeAll, statements_.all}) {
    sqlite3_finalize(statement);
  }
  // Closing the last connection checkpoints the log into the main file.
  sqlite3_close(db_);
  // Released last, so no other process opens the store while the closing checkpoint is still
  // writing to it.
  if (lockFd_ >= 0) ::close(lockFd_);
}

engine::Result<void> SqlitePreferences::Prepare() {
  const std::pair<sqlite3_stmt**, const char*> table[] = {
      {&statements_.has, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&statements_.get, "SELECT value FROM prefs WHERE key = ?1"},
      {&statements_.set, "INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)"},
      {&statements_.same, "SELECT 1 FROM prefs WHERE key = ?1 AND value = ?2"},
      {&statements_.remove, "DELETE FROM prefs WHERE key = ?1"},
      {&statements_.removeAll, "DELETE FROM prefs"},
      {&statements_.all, "SELECT key, value FROM prefs ORDER BY key"},
  };
  for (const auto& [statement, sql] : table) {
    // The flag tells SQLite that the statement will be kept and used many times.
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    // Reached, for instance, when the file is a sound SQLite database whose prefs table has other
    // columns.
    if (rc != SQLITE_OK) {
      return engine::Fail("prefs: " + path_ + " is not a padshelf preferences store (" + Describe(db_, rc) +
                          "); move it away or start with another --data-dir");
    }
  }
  return {};
}

void SqlitePreferences::WarnOnce(const std::string& tag, const std::string& message) const {
  // insert reports true only the first time a tag is seen, so a key read in every frame logs one
  // line for the life of this object. Tags such as "read:" and "type:" plus the key keep different
  // troubles apart.
  if (warned_.insert(tag).second) engine::Log::Error(message);
}

int SqlitePreferences::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

// The caller binds the parameters first; the statement is reset and its bindings dropped on every
// way out, even when the write is skipped.
void SqlitePreferences::RunWrite(sqlite3_stmt* statement, const std::string& what) {
  StatementUse use(statement);
  // After some errors SQLite ends the transaction by itself, and a later write would then be
  // stored alone, breaking the all-or-nothing rule.
  if (inTransaction_ && transactionFailed_) return;  // the transaction is lost already
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return;
  if (inTransaction_) transactionFailed_ = true;
  // One notice: a full disk fails every write after the first.
  WarnOnce("write", "prefs: could not " + what + " in " + path_ + ": " + Describe(db_, rc) +
                        "; settings are not being saved (check free disk space)");
}

bool SqlitePreferences::WriteTogether(const std::function<void()>& writes) {
  // A nested call neither commits nor rolls back. Its true means only that nothing has failed so
  // far; the outer call's commit can still fail.
  if (inTransaction_) {
    writes();
    return !transactionFailed_;
  }
  // IMMEDIATE asks for the write lock now, so a store that cannot be written shows up before any
  // change is made.
  const int begun = Exec("BEGIN IMMEDIATE");
  if (begun != SQLITE_OK) {
    WarnOnce("write", "prefs: could not start a transaction in " + path_ + ": " + Describe(db_, begun) +
                          "; settings are not being saved (check free disk space)");
  }
  inTransaction_ = true;
  // If the transaction did not start, it counts as lost from the outset: `writes` still runs, but
  // RunWrite skips each of its writes instead of storing them one by one.
  transactionFailed_ = begun != SQLITE_OK;
  writes();
  inTransaction_ = false;
  if (begun != SQLITE_OK) return false;
  if (!transactionFailed_) {
    const int rc = Exec("COMMIT");
    if (rc == SQLITE_OK) return true;
    WarnOnce("write", "prefs: could not commit to " + path_ + ": " + Describe(db_, rc) +
                          "; settings are not being saved (check free disk space)");
  }
  // Ends a transaction that a failed write or commit left open, so the next BEGIN can succeed. If
  // the second of three writes fails, the third is skipped and this undoes the first. The result
  // is ignored, as SQLite may have rolled back already.
  Exec("ROLLBACK");
  engine::Log::Error("prefs: a set of changes to " + path_ +
                     " was not stored; the values stored before stay");
  return false;
}

bool SqlitePreferences::HasKey(const std::string& key) const {
  StatementUse use(statements_.has);
  BindText(statements_.has, 1, key);
  const int rc = sqlite3_step(statements_.has);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    WarnOnce("read:" + key,
             "prefs: could not read " + Quoted(key) + " from " + path_ + ": " + Describe(db_, rc));
  }
  // A value of any type counts as present, and a failed read counts as absent.
  return rc == SQLITE_ROW;
}

// Leaves the statement on its row, so the caller can fetch the value from it and must already hold
// a StatementUse for it. An absent key and a failed read both give none; only the failure is
// logged.
std::optional<int> SqlitePreferences::StepRead(const std::string& key) const {
  BindText(statements_.get, 1, key);
  const int rc = sqlite3_step(statements_.get);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    WarnOnce("read:" + key,
             "prefs: could not read " + Quoted(key) + " from " + path_ + ": " + Describe(db_, rc));
    return std::nullopt;
  }
  return sqlite3_column_type(statements_.get, 0);
}

std::int32_t SqlitePreferences::GetInt(const std::string& key, std::int32_t defaultValue) const {
  StatementUse use(statements_.get);
  const std::optional<int> type = StepRead(key);
  if (!type) return defaultValue;
  // The value column has no declared type, so SQLite keeps a value as it was stored: the text "12"
  // stays a text and is not read as 12.
  if (*type != SQLITE_INTEGER) {
    WarnOnce("type:" + key, "prefs: " + Quoted(key) + " holds " + TypeName(*type) +
                                ", not a whole number; reading it as " + std::to_string(defaultValue));
    return defaultValue;
  }
  const sqlite3_int64 value = sqlite3_column_int64(statements_.get, 0);
  // Compared in 64 bits before narrowing: 2147483648 gives the default instead of wrapping round
  // to -2147483648.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    WarnOnce("type:" + key, "prefs: " + Quoted(key) + " holds " + std::to_string(value) +
                                ", outside the 32-bit range; reading it as " + std::to_string(defaultValue));
    return defaultValue;
  }
  return static_cast<std::int32_t>(value);
}

std::string SqlitePreferences::GetString(const std::string& key, const std::string& defaultValue) const {
  // The default is passed twice: ReadText only quotes it in its warning, and value_or is what
  // returns it.
  return ReadText(key, defaultValue).value_or(defaultValue);
}

std::optional<std::string> SqlitePreferences::FindString(const std::string& key) const {
  // The empty text serves only the wording of a warning; a missing or mistyped value still comes
  // back as none.
  return ReadText(key, std::string());
}

std::optional<std::string> SqlitePreferences::ReadText(const std::string& key,
                                                       const std::string& shownDefault) const {
  std::string text;
  {
    StatementUse use(statements_.get);
    const std::optional<int> type = StepRead(key);
    if (!type) return std::nullopt;
    if (*type != SQLITE_TEXT) {
      WarnOnce("type:" + key, "prefs: " + Quoted(key) + " holds " + TypeName(*type) +
                                  ", not a text; reading it as \"" + shownDefault + "\"");
      return std::nullopt;
    }
    // Copied inside the block, because the reset at its end invalidates the column's memory.
    text = ColumnText(statements_.get, 0);
  }
  ReleaseBuffersAfter(statements_.get, text.size());  // after the reset of the statement in use
  return text;
}

void SqlitePreferences::SetInt(const std::string& key, std::int32_t value) {
  // A value stored again unchanged costs a read instead of a durable write.
  bool same = false;
  {
    StatementUse use(statements_.same);
    BindText(statements_.same, 1, key);
    sqlite3_bind_int64(statements_.same, 2, value);
    // Types count in the comparison: a stored text "5" does not equal the number 5, so the number
    // is written. A failed read also counts as different and goes on to the write.
    same = sqlite3_step(statements_.same) == SQLITE_ROW;
  }
  if (same) return;
  BindText(statements_.set, 1, key);
  sqlite3_bind_int64(statements_.set, 2, value);
  RunWrite(statements_.set, "store " + Quoted(key));
}

void SqlitePreferences::SetString(const std::string& key, const std::string& value) {
  // A text stored again unchanged (the list texts at every start) costs a read instead of a durable
  // write.
  if (HoldsText(key, value)) return;
  // Both strings are bound without a copy, which holds because they live until RunWrite has
  // stepped and reset the statement.
  BindText(statements_.set, 1, key);
  BindText(statements_.set, 2, value);
  RunWrite(statements_.set, "store " + Quoted(key));  // resets the statement
  ReleaseBuffersAfter(statements_.set, value.size());
}

bool SqlitePreferences::HoldsText(const std::string& key, const std::string& value) const {
  bool same = false;
  {
    StatementUse use(statements_.same);
    BindText(statements_.same, 1, key);
    BindText(statements_.same, 2, value);
    same = sqlite3_step(statements_.same) == SQLITE_ROW;
  }
  ReleaseBuffersAfter(statements_.same, value.size());
  return same;
}

// Swaps in a newly prepared statement, as the old one may hold on to memory for a large value. No
// StatementUse may still refer to the old one, since its destructor would reset a freed statement.
void SqlitePreferences::ReleaseBuffersAfter(sqlite3_stmt*& statement, std::size_t valueBytes) const {
  // 1 << 20 is 1,048,576 bytes; a value one byte shorter keeps its statement.
  constexpr std::size_t kLarge = 1 << 20;
  if (valueBytes < kLarge) return;
  sqlite3_stmt* fresh = nullptr;
  // The SQL text belongs to the old statement, so the new one is prepared before the old is
  // finalized.
  if (sqlite3_prepare_v3(db_, sqlite3_sql(statement), -1, SQLITE_PREPARE_PERSISTENT, &fresh, nullptr) !=
      SQLITE_OK) {
    return;  // the old statement stays in use; only its memory is not given back
  }
  sqlite3_finalize(statement);
  statement = fresh;
}

// Deleting an absent key succeeds and changes nothing.
void SqlitePreferences::DeleteKey(const std::string& key) {
  BindText(statements_.remove, 1, key);
  RunWrite(statements_.remove, "delete " + Quoted(key));
}

void SqlitePreferences::DeleteAll() { RunWrite(statements_.removeAll, "delete every key"); }

void SqlitePreferences::Save() {
  // A store in memory has no log to move into a file.
  if (unsaved_) return;
  // TRUNCATE copies the whole log into the main file and then cuts the log to no bytes. SQLite
  // does not checkpoint inside an open transaction, so this belongs outside WriteTogether.
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    engine::Log::Error("prefs: could not checkpoint " + path_ + ": " + Describe(db_, rc) +
                       "; the values are kept in its write-ahead log");
  }
}

std::vector<PreferenceEntry> SqlitePreferences::Entries() const {
  std::vector<PreferenceEntry> entries;
  StatementUse use(statements_.all);
  int rc;
  while ((rc = sqlite3_step(statements_.all)) == SQLITE_ROW) {
    // The 0 is a filler; one of the branches below replaces it.
    PreferenceEntry entry{ColumnText(statements_.all, 0), std::int32_t{0}};
    const sqlite3_int64 number = sqlite3_column_int64(statements_.all, 1);
    if (sqlite3_column_type(statements_.all, 1) == SQLITE_INTEGER &&
        number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max()) {
      entry.value = static_cast<std::int32_t>(number);
    } else {
      // Whatever is not a 32-bit whole number is listed as text: 2147483648 appears as
      // "2147483648", although GetInt reads that key as its default.
      entry.value = ColumnText(statements_.all, 1);
    }
    entries.push_back(std::move(entry));
  }
  // A listing that breaks off is logged, and the entries read up to then are still returned.
  if (rc != SQLITE_DONE)
    WarnOnce("read:*", "prefs: could not list the keys of " + path_ + ": " + Describe(db_, rc));
  return entries;
}

}  // namespace platform
