// The atomic file writer: whole replacement, permissions, and the failed step named with nothing left behind.
#include "engine/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, so a
// missing file shows up as a failed comparison and not as an exception.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Counts direct entries only, so a folder with contents still counts as one.
int Entries(const fs::path& dir) {
  return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(AtomicFile, ReplacesTheWholeFileWithTheAskedPermissions) {
  padshelf_test::TempDir dir("padshelf-atomic");
  const fs::path file = dir.path() / "dump.json";
  // The longer text has to go first. Writing "short" over it in place without truncating would
  // leave "shortger first text", which the comparison below would catch.
  ASSERT_TRUE(engine::WriteFileAtomically(file, std::string_view("a longer first text")));
  ASSERT_TRUE(engine::WriteFileAtomically(file, std::string_view("short"), 0644));
  EXPECT_EQ(ReadAll(file), "short");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // st_mode also carries the file type bits, so the mask leaves just the permissions to compare.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(Entries(dir.path()), 1) << "a temporary file was left behind";
}

TEST(AtomicFile, AnUnsyncedWriteAlsoReplacesTheWholeFile) {
  padshelf_test::TempDir dir("padshelf-atomic");
  const fs::path file = dir.path() / "entry.img";
  const std::string first = "a longer first text", second = "short";
  for (const std::string& text : {first, second}) {
    // The span borrows the bytes of text, which stays alive for the whole loop pass.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    ASSERT_TRUE(engine::WriteFileAtomically(file, bytes, 0600, engine::FileDurability::Unsynced));
  }
  EXPECT_EQ(ReadAll(file), "short");
  EXPECT_EQ(Entries(dir.path()), 1) << "a temporary file was left behind";
}

TEST(AtomicFile, NamesTheFailedStepAndKeepsWhatWasThere) {
  padshelf_test::TempDir dir("padshelf-atomic");
  // The parent folder "missing" is never created, so the write fails at its first step.
  auto noFolder = engine::WriteFileAtomically(dir.path() / "missing" / "f", std::string_view("x"));
  ASSERT_FALSE(noFolder);
  EXPECT_EQ(noFolder.error().step, engine::FileWriteStep::TemporaryFile);
  EXPECT_EQ(noFolder.error().Describe(),
            "no temporary file in " + (dir.path() / "missing").string() + " (No such file or directory)");

  // A file cannot be renamed over a folder, so this write gets as far as its last step before
  // failing. That is why the leftover count matters here: the single expected entry is "busy"
  // itself.
  fs::create_directories(dir.path() / "busy" / "inner");
  auto onFolder = engine::WriteFileAtomically(dir.path() / "busy", std::string_view("x"));
  ASSERT_FALSE(onFolder);
  EXPECT_EQ(onFolder.error().step, engine::FileWriteStep::Renaming);
  EXPECT_TRUE(fs::is_directory(dir.path() / "busy" / "inner"));
  EXPECT_EQ(Entries(dir.path()), 1) << "a temporary file was left behind";
}

}  // namespace
