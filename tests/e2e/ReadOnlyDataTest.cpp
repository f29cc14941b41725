// The real padshelf binary on a data folder that cannot be written: a first run stores the policy
// answer and the catalogue; the next, on the same folder made read-only, starts, reaches the menu on
// the stored values with one notice that settings are not being saved, and leaves every file as it was.
// As root, permission bits do not stop writes, so that run gets a read-only bind mount of the folder
// in a mount namespace of its own. On a full disk (a small full tmpfs, root only) a run that takes new
// lists and another language keeps the stored values whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;

int CountLines(const std::string& output, const std::string& text) {
  int count = 0;
  for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
  return count;
}

std::map<std::string, std::string> FolderContents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

class ReadOnlyDataTest : public ::testing::Test {
 protected:
  ReadOnlyDataTest() {
    dir_ = fs::temp_directory_path() / ("padshelf-e2e-readonly-" + std::to_string(::getpid()));
    data_ = dir_ / "data";
    fs::remove_all(dir_);
    fs::create_directories(data_);
  }
  ~ReadOnlyDataTest() override {
    fs::permissions(data_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }

  // Runs `shell` (with "$0" the data folder) in a mount namespace of its own; skips the test when
  // mounts are not allowed here.
  padshelf_test::RunResult InMountNamespace(const std::string& shell, std::vector<std::string> args) {
    if (::geteuid() != 0 || padshelf_test::RunBinary("/usr/bin/unshare", {"-m", "true"}).status != 0)
      return {};
    std::vector<std::string> wrapped{"-m", "sh", "-c", shell, data_.string()};
    wrapped.insert(wrapped.end(), args.begin(), args.end());
    return padshelf_test::RunBinary("/usr/bin/unshare", wrapped);
  }

  std::vector<std::string> Args(const std::string& script) {
    const fs::path file = dir_ / ("run" + std::to_string(++runs_) + ".script");
    std::ofstream(file) << script;
    return {"--headless", "--online", "--data-dir", data_.string(), "--script", file.string()};
  }

  fs::path dir_;
  fs::path data_;
  int runs_ = 0;
};

TEST_F(ReadOnlyDataTest, StartsOnTheStoredValuesAndWritesNothing) {
  auto first = padshelf_test::RunBinary(PADSHELF_BINARY, Args(R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
expect pref POLITICA 1
)"));
  ASSERT_EQ(first.status, 0) << first.output;
  const auto before = FolderContents(data_);
  ASSERT_TRUE(before.count("prefs.sqlite"));

  const auto args = Args(R"(
until shown /Canvas/pantallaMenu 20
expect pref POLITICA 1
expect log "settings are not being saved in this run"
)");
  padshelf_test::RunResult second;
  if (::geteuid() != 0) {
    fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
    second = padshelf_test::RunBinary(PADSHELF_BINARY, args);
  } else {
    std::vector<std::string> command{PADSHELF_BINARY};
    command.insert(command.end(), args.begin(), args.end());
    second = InMountNamespace(R"(mount --bind -o ro "$0" "$0" && exec "$@")", command);
    if (second.status == -1 && second.output.empty())
      GTEST_SKIP() << "running as root without a mount namespace: the data folder cannot be made read-only";
  }
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(CountLines(second.output, "settings are not being saved"), 1) << second.output;
  EXPECT_EQ(FolderContents(data_), before);
}

TEST_F(ReadOnlyDataTest, AFullDiskKeepsTheStoredValuesWhole) {
  const fs::path dump = dir_ / "before.json";
  auto first = padshelf_test::RunBinary(PADSHELF_BINARY, Args(R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
dump )" + dump.string() + "\n"));
  ASSERT_EQ(first.status, 0) << first.output;
  // The next document has every list one record shorter, so the run stores new texts.
  nlohmann::json document =
      nlohmann::json::parse(std::ifstream(PADSHELF_SOURCE_DIR "/assets/sample/config.json"));
  nlohmann::json& entries = document.contains("entries") ? document["entries"] : document;
  for (const char* key : {"listaAppsNew", "listaVrNew", "listaEmulatorsNew"}) {
    const std::string text = entries[key].get<std::string>();
    entries[key] = text.substr(0, text.rfind('\n'));
  }
  std::ofstream(dir_ / "update.json") << document.dump();
  fs::create_directory_symlink(PADSHELF_SOURCE_DIR "/assets/sample/icons", dir_ / "icons");
  auto full = Args(R"(
until shown /Canvas/pantallaMenu 20
press-call IniciandoApp.PopupAbre "/Canvas/popupIdiomas"
press-call IniciandoApp.CambiandoIdioma "Japanese"
wait 1
)");
  full.insert(full.end(), {"--config-url", "file://" + (dir_ / "update.json").string()});
  const fs::path after = dir_ / "after.json";
  auto check = Args("frames 2\ndump " + after.string() + "\n");
  check[1] = "--offline";

  // In its own namespace: the folder's files on a 1 MiB tmpfs filled up, the run, then room again
  // and a check run that dumps what is stored.
  std::vector<std::string> args{fs::path(dir_ / "copy").string(), PADSHELF_BINARY};
  args.push_back(std::to_string(full.size()));
  args.insert(args.end(), full.begin(), full.end());
  args.insert(args.end(), check.begin(), check.end());
  fs::copy(data_, dir_ / "copy", fs::copy_options::recursive);
  const auto run = InMountNamespace(R"(set -e
copy=$1; binary=$2; count=$3; shift 3
mount -t tmpfs -o size=1m tmpfs "$0"
cp -a "$copy"/. "$0"/
dd if=/dev/zero of="$0/filler" bs=4096 2>/dev/null || true
status=0
"$binary" "$@" || status=$?
echo "full run status $status"
shift "$count"
rm "$0/filler"
"$binary" "$@"
echo "check run done")",
                                    args);
  if (run.status == -1 && run.output.empty())
    GTEST_SKIP() << "no mount namespace here: a full disk cannot be made";
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(CountLines(run.output, "full run status 0"), 1) << run.output;
  EXPECT_EQ(CountLines(run.output, "settings are not being saved"), 1) << run.output;
  const auto before = nlohmann::json::parse(std::ifstream(dump))["prefs"];
  const auto stored = nlohmann::json::parse(std::ifstream(after))["prefs"];
  for (const char* key : {"listaAppsNew", "listaVrNew", "listaEmulatorsNew", "IDIOMA", "POLITICA", "MONEDAS"})
    EXPECT_EQ(stored[key], before[key]) << key;
}

}  // namespace
