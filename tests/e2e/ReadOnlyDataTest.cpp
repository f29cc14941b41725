// The real padshelf binary on a data folder that cannot be written: a first run stores the policy
// answer and the catalogue; the next, on the same folder made read-only, starts, reaches the menu on
// the stored values with one notice that settings are not being saved, and leaves every file as it was.
// As root, permission bits do not stop writes, so that run gets a read-only bind mount of the folder
// in a mount namespace of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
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
  auto first = testing_support::RunBinary(PADSHELF_BINARY, Args(R"(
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
  testing_support::RunResult second;
  if (::geteuid() != 0) {
    fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
    second = testing_support::RunBinary(PADSHELF_BINARY, args);
  } else {
    if (testing_support::RunBinary("/usr/bin/unshare", {"-m", "true"}).status != 0)
      GTEST_SKIP() << "running as root without a mount namespace: the data folder cannot be made read-only";
    std::vector<std::string> wrapped{
        "-m", "sh", "-c", R"(mount --bind -o ro "$0" "$0" && exec "$@")", data_.string(), PADSHELF_BINARY};
    wrapped.insert(wrapped.end(), args.begin(), args.end());
    second = testing_support::RunBinary("/usr/bin/unshare", wrapped);
  }
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(CountLines(second.output, "settings are not being saved"), 1) << second.output;
  EXPECT_EQ(FolderContents(data_), before);
}

}  // namespace
