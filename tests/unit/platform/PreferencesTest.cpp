// The preferences store: the reading rules both stores share, and the SQLite file across restarts,
// damage and a second process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <regex>

#include "engine/Log.h"
#include "platform/SqlitePreferences.h"
#include "platform/testing/MemoryPreferences.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using platform::PreferenceEntry;
using platform::Preferences;
using platform::SqlitePreferences;
using platform::doubles::MemoryPreferences;

namespace {

using padshelf_test::TempDir;

// Counts the error lines logged since the last Log::Clear(), so a test that expects an exact
// number has to clear the log after its preparations.
int ErrorLines() {
  int n = 0;
  for (const auto& line : engine::Log::Lines()) n += line.level == engine::LogLevel::Error;
  return n;
}

// Finds the damaged stores that were moved aside in a folder. The whole file name must match: a
// date, a time and an optional counter, as in prefs.sqlite.corrupt-20240501-120000-1. The live
// store and its "-wal" file therefore never count. The folder must exist, or the iterator throws.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
  std::vector<fs::path> found;
  static const std::regex name(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-\d+)?)");
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
  }
  return found;
}

// Binary mode keeps the bytes as they are, for comparing damaged files. A file that cannot be
// opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// ---- Rules both stores keep ----

template <class Store>
struct StoreFactory;

template <>
struct StoreFactory<MemoryPreferences> {
  std::unique_ptr<Preferences> Make() { return std::make_unique<MemoryPreferences>(); }
};

template <>
struct StoreFactory<SqlitePreferences> {
  // The folder belongs to the factory, so the factory has to outlive the store it makes.
  TempDir dir;
  std::unique_ptr<Preferences> Make() {
    auto store = SqlitePreferences::Open((dir.path() / "prefs.sqlite").string());
    EXPECT_TRUE(store) << store.error().message;
    return std::move(*store);
  }
};

// Runs one set of tests against each store through the Preferences interface alone, so a rule that
// only one store keeps shows up as a failure for the other.
template <class Store>
class PreferencesContract : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    prefs = factory.Make();
  }
  // Declared before prefs, because members are destroyed in reverse order: the store closes first,
  // and the factory with its folder goes after it.
  StoreFactory<Store> factory;
  std::unique_ptr<Preferences> prefs;
};

using Stores = ::testing::Types<MemoryPreferences, SqlitePreferences>;
// Each TYPED_TEST below is built and run once per type in this list; a further store needs a
// StoreFactory specialisation and an entry there.
TYPED_TEST_SUITE(PreferencesContract, Stores);

TYPED_TEST(PreferencesContract, AbsentKeysReadAsTheirDefaults) {
  // The fixture is a template, so its members are reached through this->; the bare name would not
  // be found in the dependent base class.
  Preferences& p = *this->prefs;
  EXPECT_FALSE(p.HasKey("MONEDAS"));
  EXPECT_EQ(p.GetInt("MONEDAS"), 0);
  EXPECT_EQ(p.GetInt("MONEDAS", 300), 300);
  EXPECT_EQ(p.GetString("IDIOMA"), "");
  EXPECT_EQ(p.GetString("IDIOMA", "English"), "English");
  // FindString tells an absent key from a stored empty text, which GetString without a default
  // cannot: both give "".
  EXPECT_EQ(p.FindString("IDIOMA"), std::nullopt);
  // Reading an absent key is normal and logs no error, unlike reading a key of the other type.
  EXPECT_EQ(ErrorLines(), 0);
}

TYPED_TEST(PreferencesContract, KeepsWholeNumbersAndTextsExactly) {
  Preferences& p = *this->prefs;
  // Pasted into an SQL statement, this key would end the string literal and run a second command.
  // It has to come back as an ordinary key.
  const std::string awkwardKey = "x'); DROP TABLE prefs; --";
  // The length is given because the text holds a zero byte: 17 bytes stand before it and 4 after,
  // 22 in all. Built from the literal alone, the string would stop at 17.
  const std::string awkwardText = std::string("l\xC3\xADnea 1\nline \"2\"\0tail", 22);
  p.SetInt("MAX", std::numeric_limits<std::int32_t>::max());
  p.SetInt("MIN", std::numeric_limits<std::int32_t>::min());
  p.SetString(awkwardKey, awkwardText);
  p.SetString("empty", "");
  p.SetInt("MAX", 7);  // overwrite

  EXPECT_EQ(p.GetInt("MAX"), 7);
  EXPECT_EQ(p.GetInt("MIN"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(p.GetString(awkwardKey), awkwardText);
  EXPECT_TRUE(p.HasKey("empty"));
  // A stored empty text is a value, so the default must not replace it.
  EXPECT_EQ(p.GetString("empty", "default"), "");
  EXPECT_EQ(p.FindString(awkwardKey), awkwardText);
  EXPECT_EQ(p.FindString("empty"), "");
  EXPECT_FALSE(p.HasKey("max")) << "keys are case-sensitive";
  // Entries come in byte order of their keys, capitals before small letters, and the overwritten
  // MAX appears once with its last value.
  EXPECT_EQ(p.Entries(), (std::vector<PreferenceEntry>{{"MAX", 7},
                                                       {"MIN", std::numeric_limits<std::int32_t>::min()},
                                                       {"empty", std::string()},
                                                       {awkwardKey, awkwardText}}));
}

TYPED_TEST(PreferencesContract, ReadingTheOtherTypeGivesTheDefaultAndLogsOncePerKey) {
  Preferences& p = *this->prefs;
  p.SetString("IDIOMA", "Spanish");
  p.SetInt("MONEDAS", 300);

  EXPECT_EQ(p.GetInt("IDIOMA", 5), 5);
  EXPECT_EQ(p.GetInt("IDIOMA", 5), 5);
  EXPECT_EQ(p.GetString("MONEDAS", "none"), "none");
  EXPECT_EQ(p.FindString("MONEDAS"), std::nullopt);
  // Four reads asked for the wrong type, two for each key, but each key is logged once. GetString
  // and FindString share that one report for MONEDAS.
  EXPECT_EQ(ErrorLines(), 2);
  EXPECT_TRUE(engine::Log::Contains("prefs: 'IDIOMA'"));
  EXPECT_TRUE(engine::Log::Contains("prefs: 'MONEDAS'"));
  // The stored values are untouched by the failed reads.
  EXPECT_EQ(p.GetString("IDIOMA"), "Spanish");
  EXPECT_EQ(p.GetInt("MONEDAS"), 300);
}

TYPED_TEST(PreferencesContract, DeletesOneKeyOrAll) {
  Preferences& p = *this->prefs;
  p.SetInt("A", 1);
  p.SetInt("B", 2);
  p.DeleteKey("A");
  // Deleting a key that does not exist does nothing and leaves the others alone.
  p.DeleteKey("missing");
  EXPECT_FALSE(p.HasKey("A"));
  EXPECT_EQ(p.GetInt("B"), 2);
  p.DeleteAll();
  EXPECT_TRUE(p.Entries().empty());
}

TYPED_TEST(PreferencesContract, WritesTogetherAreKeptTogether) {
  Preferences& p = *this->prefs;
  p.SetInt("MONEDAS", 1);
  // The result tells whether the whole group was kept. The inner call succeeds as part of the
  // outer group, and the deletion after it belongs to the same group.
  EXPECT_TRUE(p.WriteTogether([&] {
    p.SetString("listaAppsNew", "a");
    EXPECT_TRUE(p.WriteTogether([&] { p.SetString("listaVrNew", "b"); }));  // joins the outer one
    p.DeleteKey("MONEDAS");
  }));
  EXPECT_EQ(p.GetString("listaAppsNew"), "a");
  EXPECT_EQ(p.GetString("listaVrNew"), "b");
  EXPECT_FALSE(p.HasKey("MONEDAS"));
}

TEST(MemoryPreferences, AFailedWriteUndoesItsWholeTransaction) {
  MemoryPreferences p;
  p.SetString("listaAppsNew", "old");
  // Makes one write inside the group fail. The body ignores the results of its sets and runs to
  // the end, so the failure is seen only in what WriteTogether returns.
  p.FailWrite(2);
  EXPECT_FALSE(p.WriteTogether([&] {
    p.SetString("listaAppsNew", "new");
    p.SetString("listaVrNew", "new");
    p.SetString("listaEmulatorsNew", "new");
  }));
  // Undoing restores the earlier value of a key that existed and removes the keys that were new.
  EXPECT_EQ(p.GetString("listaAppsNew"), "old");
  EXPECT_FALSE(p.HasKey("listaVrNew"));
  EXPECT_FALSE(p.HasKey("listaEmulatorsNew"));
}

TEST(MemoryPreferences, RecordsWritesAndSaves) {
  MemoryPreferences p;
  p.SetInt("YaValorado", 0);
  p.Save();
  p.SetString("IDIOMA", "French");
  using Kind = platform::doubles::PreferenceWrite::Kind;
  // The record keeps the order of the calls, with a save standing between the writes around it as
  // an entry with an empty key and a default value. This lets other tests check what was written
  // before a save.
  EXPECT_EQ(p.writes(), (std::vector<platform::doubles::PreferenceWrite>{
                            {Kind::SetInt, "YaValorado", std::int32_t{0}},
                            {Kind::Save, "", {}},
                            {Kind::SetString, "IDIOMA", std::string("French")}}));
  EXPECT_EQ(p.saveCount(), 1);
}

// ---- The SQLite file ----

class SqliteStore : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  // Opens the store at the fixture's path. A failure is recorded with its message and gives null.
  // Only one store may be open on the path at a time, so a test has to let go of the first before
  // it calls this again.
  std::unique_ptr<SqlitePreferences> Open() {
    auto store = SqlitePreferences::Open(path);
    EXPECT_TRUE(store) << store.error().message;
    return store ? std::move(*store) : nullptr;
  }
  TempDir dir;
  // Built from dir, which must therefore be declared first. The "data" folder does not exist yet;
  // opening the store creates it.
  std::string path = (dir.path() / "data" / "prefs.sqlite").string();
};

TEST_F(SqliteStore, ValuesSurviveARestart) {
  {
    // The inner scope closes this store before the second open, which would otherwise be refused
    // as in use.
    auto p = Open();
    p->SetInt("MONEDAS", 300);
    p->SetString("IDIOMA", "Spanish");
    p->Save();
    // No Save() follows, so this value shows that a write is kept without one.
    p->SetInt("MUSIC", 1);  // after the last save
  }
  auto p = Open();
  EXPECT_EQ(p->GetInt("MONEDAS"), 300);
  EXPECT_EQ(p->GetString("IDIOMA"), "Spanish");
  EXPECT_EQ(p->GetInt("MUSIC"), 1);
}

// A start stores its list texts and flags again; when none changed, nothing reaches the file.
TEST_F(SqliteStore, ValuesStoredAgainUnchangedWriteNothing) {
  auto p = Open();
  p->SetString("listaVrNew", "1,VR");
  p->SetInt("MUSIC", 1);
  p->SetString("IDIOMA", "5");
  p->Save();  // the write-ahead log is emptied
  const std::string wal = path + "-wal";
  // The empty log is the baseline: if it still held earlier writes, its size would not show
  // whether the next ones added anything. The file must exist, or file_size throws.
  ASSERT_EQ(std::filesystem::file_size(wal), 0u);
  EXPECT_TRUE(p->WriteTogether([&] {
    p->SetString("listaVrNew", "1,VR");
    p->SetInt("MUSIC", 1);
    p->SetString("IDIOMA", "5");
  }));
  // Even the surrounding transaction adds nothing to the log when none of its sets changes a
  // value.
  EXPECT_EQ(std::filesystem::file_size(wal), 0u);
  // The same digits as another type are a change.
  p->SetInt("IDIOMA", 5);
  // The text "5" and the number 5 differ in type, so the comparison with the stored value must
  // cover the type as well; otherwise GetInt would go on meeting a text.
  EXPECT_GT(std::filesystem::file_size(wal), 0u);
  EXPECT_EQ(p->GetInt("IDIOMA"), 5);
  p->SetString("IDIOMA", "5");
  EXPECT_EQ(p->GetString("IDIOMA"), "5");
}

// List texts of megabytes: stored again unchanged, changed by one byte at the end, written inside a
// transaction, and every statement still serves small values after the large ones passed through.
TEST_F(SqliteStore, LongTextsRoundTripUnchangedAndChanged) {
  // 3u << 20 is 3,145,728 bytes. The loop then puts a newline at every 97th position, starting
  // with the first.
  std::string list(3u << 20, 'x');
  for (std::size_t i = 0; i < list.size(); i += 97) list[i] = '\n';
  {
    auto p = Open();
    p->SetString("listaAppsNew", list);
    p->SetString("listaAppsNew", list);  // the same text again
    EXPECT_EQ(p->GetString("listaAppsNew"), list);
    // The last byte was an 'x' (index 3,145,727 is not a multiple of 97), so the length and all
    // earlier bytes stay equal. A check for changes that looked only at the size or the start
    // would skip this write.
    list.back() = 'y';
    EXPECT_TRUE(p->WriteTogether([&] {
      p->SetString("listaAppsNew", list);
      p->SetString("listaVrNew", list);
    }));
    EXPECT_EQ(p->GetString("listaAppsNew"), list);
    // The key must change its type as well as its size, and no part of the long text may remain.
    p->SetInt("listaVrNew", 3);  // a number under a key that held a long text
    p->SetString("IDIOMA", "Spanish");
    EXPECT_EQ(p->GetString("IDIOMA"), "Spanish");
    EXPECT_TRUE(p->HasKey("listaAppsNew"));
  }
  auto p = Open();
  // After the restart the text must end in 'y', which shows that the changed version reached the
  // file and not just the open store.
  EXPECT_EQ(p->GetString("listaAppsNew"), list);
  EXPECT_EQ(p->GetInt("listaVrNew"), 3);
  EXPECT_EQ(p->GetString("IDIOMA"), "Spanish");
}

// A child process writes MONEDAS 450 and listaAppsNew "1;Game;..." and exits at once: no save, no
// close, no destructor, so the values are only in the write-ahead log.
void WriteInAProcessThatDies(const std::string& path) {
  const pid_t child = fork();
  // An ASSERT in a helper leaves only the helper, so callers wrap this function in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  ASSERT_GE(child, 0);
  // The child leaves through _exit on each path. A return would run the store's destructor, which
  // closes it properly, and would then carry on with the remaining tests in a second process.
  if (child == 0) {
    auto p = SqlitePreferences::Open(path);
    // Exit code 2 marks a failed open; the parent accepts nothing but a normal exit with 0.
    if (!p) _exit(2);
    (*p)->SetInt("MONEDAS", 450);
    (*p)->SetString("listaAppsNew", "1;Game;...");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(SqliteStore, EveryWriteIsKeptWhenTheProcessDiesRightAfterIt) {
  ASSERT_NO_FATAL_FAILURE(WriteInAProcessThatDies(path));

  // Opening has to recover the values from the log that the dead process left beside the database.
  auto p = Open();
  EXPECT_EQ(p->GetInt("MONEDAS"), 450);
  EXPECT_EQ(p->GetString("listaAppsNew"), "1;Game;...");
}

// One way to ruin a closed store file. apply is a plain function pointer, so the lambdas below
// cannot capture anything and get the path as their argument.
struct Damage {
  const char* name;
  void (*apply)(const std::string& path);
};
// Lets GoogleTest print the case by its name instead of the raw bytes of the struct.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class DamagedStore : public SqliteStore, public ::testing::WithParamInterface<Damage> {};

// Makes a sound store, closes it, damages the file and opens it again. Opening must succeed with
// an empty store, log one error and keep the damaged file under another name.
TEST_P(DamagedStore, IsMovedAsideAndAFreshStoreOpens) {
  {
    auto p = Open();
    p->SetInt("MONEDAS", 999);
  }
  GetParam().apply(path);
  // Read after the damage and before the next open, since that open moves the file away and puts a
  // new one at the path.
  const std::string damagedBytes = ReadAll(path);
  engine::Log::Clear();

  auto p = Open();
  ASSERT_TRUE(p);
  EXPECT_TRUE(engine::Log::Contains("prefs: the preferences store " + path + " could not be read"));
  EXPECT_EQ(ErrorLines(), 1);
  const auto copies = CorruptCopies(fs::path(path).parent_path());
  ASSERT_EQ(copies.size(), 1u);
  // Comparing the bytes shows that the file was moved before anything tried to repair or rewrite
  // it.
  EXPECT_EQ(ReadAll(copies[0]), damagedBytes) << "the damaged file is kept as it was";

  EXPECT_TRUE(p->Entries().empty());
  p->SetInt("MONEDAS", 300);
  // The store is closed first because the next line opens the same path. The value read there
  // shows that the fresh store is really saved to the file.
  p.reset();
  EXPECT_EQ(Open()->GetInt("MONEDAS"), 300);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStore,
    ::testing::Values(Damage{"GarbageBytes",
                             [](const std::string& path) {
                               // Truncating drops the whole database, so not even its header
                               // remains.
                               std::ofstream out(path, std::ios::binary | std::ios::trunc);
                               // A fixed formula gives the same 3000 bytes on each run; the first
                               // is 7, which no SQLite header starts with.
                               for (int i = 0; i < 3000; ++i) out.put(static_cast<char>((i * 131 + 7) % 251));
                             }},
                      Damage{"PagesOverwritten",
                             [](const std::string& path) {
                               // Keep the 100-byte header, so the file still looks like
                               // a database, and ruin its pages.
                               std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
                               // Opening with in and out, without trunc, keeps the existing bytes,
                               // so only those from offset 100 on are replaced. The damage shows
                               // when pages are read, not from the header.
                               out.seekp(100);
                               for (int i = 0; i < 8000; ++i) out.put(static_cast<char>(0xA5 ^ i));
                             }},
                      Damage{"CutToZeroBytes", [](const std::string& path) { fs::resize_file(path, 0); }},
                      Damage{"HeaderOverwritten",
                             [](const std::string& path) {
                               std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
                               // These 17 bytes cover the 16-byte text that marks an SQLite file
                               // and one byte more; the pages behind them stay intact.
                               out << "not a store, kept";
                             }},
                      Damage{"CutMidPage",
                             [](const std::string& path) {
                               // The added 1000 keeps the cut off a page boundary: a file of two
                               // 4096-byte pages would end at 5096, inside the second page.
                               fs::resize_file(path, fs::file_size(path) / 2 + 1000);
                             }}),
    padshelf_test::CaseNamer());

// The host says what a fresh store means for the user, in the same line.
TEST_F(SqliteStore, TheLineOfAFreshStoreSaysWhatTheHostTakesAgain) {
  Open()->SetInt("MONEDAS", 999);
  // SQLite takes a file of zero bytes for a new, empty database and reports no error, so the store
  // has to notice this case itself.
  fs::resize_file(path, 0);
  engine::Log::Clear();
  // The second argument is put into the log line after "so", where it tells the user what the loss
  // means.
  auto p = SqlitePreferences::Open(path, "coins start as on a first run; the lists are taken again");
  ASSERT_TRUE(p) << p.error().message;
  ASSERT_EQ(engine::Log::Lines().size(), 1u);
  // MatchesRegex must match the whole text, so nothing may follow the host's words. The brackets
  // are escaped because they are literal, and the path and the name of the copy vary from run to
  // run.
  EXPECT_THAT(
      engine::Log::Lines()[0].text,
      testing::MatchesRegex("prefs: the preferences store .* could not be read \\(the file is empty\\); "
                            "moved it aside as .*\\.corrupt-.* and started a fresh store, so coins start "
                            "as on a first run; the lists are taken again"));
}

TEST_F(SqliteStore, ASecondProcessIsRefusedAndNothingIsMovedAside) {
  // Stays open while the child tries, so that the child meets a store in use.
  auto first = Open();
  first->SetInt("MONEDAS", 10);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto second = SqlitePreferences::Open(path);
    const bool refused =
        !second && second.error().message.find("in use by another padshelf process") != std::string::npos;
    // The verdict travels in the exit code, as a GoogleTest failure recorded in the child would
    // never reach the parent's results.
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second process was not refused clearly";

  // A store in use must not be taken for a damaged one: moving it aside would take the file from
  // the process that is writing to it.
  EXPECT_TRUE(CorruptCopies(fs::path(path).parent_path()).empty());
  // The refused attempt must leave the first store able to write.
  first->SetInt("MONEDAS", 11);
  EXPECT_EQ(first->GetInt("MONEDAS"), 11);

  // Within one process, too, a second open is refused while the first is open.
  auto again = SqlitePreferences::Open(path);
  ASSERT_FALSE(again);
  EXPECT_NE(again.error().message.find("prefs: the preferences store " + path + " is in use"),
            std::string::npos);

  // Closing the first store releases the path. The next open succeeds and finds the last value
  // written.
  first.reset();
  EXPECT_EQ(Open()->GetInt("MONEDAS"), 11);
}

TEST_F(SqliteStore, AnotherProgramsDatabaseIsReportedNotReplaced) {
  // A sound SQLite file whose "prefs" table has another shape is not ours to throw away.
  fs::create_directories(fs::path(path).parent_path());
  // The database is made with SQLite directly, which creates the file but not its folder; hence
  // the create_directories call before.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a, b, c)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  auto p = SqlitePreferences::Open(path);
  ASSERT_FALSE(p);
  EXPECT_NE(p.error().message.find("is not a padshelf preferences store"), std::string::npos)
      << p.error().message;
  // The file has to stay under its own name, and no copy may appear beside it.
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(CorruptCopies(fs::path(path).parent_path()).empty());
}

// A write refused by the database in the middle of a transaction (here a trigger, as a full disk
// would) leaves every key as it was, also after a restart.
TEST_F(SqliteStore, AFailedWriteInsideWriteTogetherKeepsNone) {
  // Creates the table with its first value and closes at once, so that the trigger can be added
  // over a separate connection.
  Open()->SetString("listaAppsNew", "old");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The trigger is stored in the file, so it still acts when the store opens it again. ABORT
  // undoes only the refused statement; the earlier write of listaAppsNew goes away only if the
  // store rolls back the whole transaction.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'listaVrNew' "
                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  {
    auto p = Open();
    EXPECT_FALSE(p->WriteTogether([&] {
      p->SetString("listaAppsNew", "new");
      p->SetString("listaVrNew", "new");
      // Comes after the refused write and would be accepted by the trigger. It must not be stored
      // on its own once the group has failed.
      p->SetString("listaEmulatorsNew", "new");
    }));
    // Read through the same open store, so what it returns must match the rolled-back file and not
    // the attempted write.
    EXPECT_EQ(p->GetString("listaAppsNew"), "old");
    EXPECT_TRUE(engine::Log::Contains("settings are not being saved"));
    EXPECT_TRUE(engine::Log::Contains("was not stored; the values stored before stay"));
    p->SetInt("MONEDAS", 5);  // the store goes on after the failed set
  }
  // A second open reads from the file, which rules out that the old value was restored in memory
  // only.
  auto p = Open();
  EXPECT_EQ(p->GetString("listaAppsNew"), "old");
  EXPECT_FALSE(p->HasKey("listaEmulatorsNew"));
  EXPECT_EQ(p->GetInt("MONEDAS"), 5);
}

// Every file of a folder with its contents.
std::map<std::string, std::string> FolderContents(const fs::path& dir) {
  // Keyed by file name, so two snapshots compare equal whatever order the folder is listed in, and
  // an added, removed or changed file makes them differ.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    files[entry.path().filename()] = ReadAll(entry.path());
  return files;
}

// A store read without writing: values from the file, including those still in its log after a crash,
// this run's writes in memory only, and the folder byte for byte as it was.
TEST_F(SqliteStore, AnUnsavedStoreReadsTheFileAndWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(WriteInAProcessThatDies(path));
  // The snapshot includes the log left by the dead process, which a normal open and close could
  // fold into the database.
  const auto before = FolderContents(fs::path(path).parent_path());
  {
    auto p = SqlitePreferences::OpenUnsaved(path);
    ASSERT_TRUE(p) << p.error().message;
    EXPECT_TRUE((*p)->unsaved());
    // 450 was never moved into the main file, so reading it shows that the log is taken into
    // account.
    EXPECT_EQ((*p)->GetInt("MONEDAS"), 450);
    EXPECT_EQ((*p)->GetString("listaAppsNew"), "1;Game;...");
    (*p)->SetInt("MONEDAS", 10);
    // Groups of writes work and report success here too, though they change only the values in
    // memory.
    EXPECT_TRUE((*p)->WriteTogether([&] { (*p)->DeleteKey("listaAppsNew"); }));
    (*p)->Save();
    EXPECT_EQ((*p)->GetInt("MONEDAS"), 10);
    EXPECT_FALSE((*p)->HasKey("listaAppsNew"));
  }
  // Compared after the store has closed, because closing is also a moment at which a database may
  // write to its files.
  EXPECT_EQ(FolderContents(fs::path(path).parent_path()), before);
  EXPECT_EQ(ErrorLines(), 0);

  // A missing store is no error in this mode: it reads as empty, and neither the file nor its
  // folder is created.
  auto missing = SqlitePreferences::OpenUnsaved((dir.path() / "none" / "prefs.sqlite").string());
  ASSERT_TRUE(missing);
  EXPECT_TRUE((*missing)->Entries().empty());
  EXPECT_FALSE(fs::exists(dir.path() / "none"));
}

// An empty file is a store cut short in an unsaved run too: it is named, and left where it is.
TEST_F(SqliteStore, AnUnsavedStoreNamesAnEmptyFileAndLeavesIt) {
  Open()->SetInt("MONEDAS", 999);
  fs::resize_file(path, 0);
  // Drops what the first open logged, so the message looked for below can only come from the
  // unsaved open.
  engine::Log::Clear();
  auto p = SqlitePreferences::OpenUnsaved(path);
  ASSERT_TRUE(p) << p.error().message;
  EXPECT_TRUE((*p)->Entries().empty());
  EXPECT_TRUE(engine::Log::Contains("prefs: the preferences store " + path +
                                    " could not be read (the file is empty); settings are back to their "
                                    "defaults for this run"));
  // The empty file keeps its size and its name; moving it aside or starting a fresh store would
  // both be writes to the folder.
  EXPECT_EQ(fs::file_size(path), 0u);
  EXPECT_TRUE(CorruptCopies(fs::path(path).parent_path()).empty());
}

}  // namespace
