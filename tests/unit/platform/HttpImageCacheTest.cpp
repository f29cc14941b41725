// Tests for the on-disk image cache on real folders: what it says about a folder it cannot write and
// about an entry stored for another link.
#include "platform/HttpImageCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "support/TempDir.h"

namespace padshelf_test {
namespace {

namespace fs = std::filesystem;
using platform::CachedImage;
using platform::HttpImageCache;
using ::testing::HasSubstr;

// Far above the few bytes these tests store, so the size limit plays no part in the results.
constexpr std::uint64_t kLimit = 1024 * 1024;

// The pictures differ in nothing but their link, so the link is what tells one entry from another.
CachedImage Image(const std::string& link) {
  CachedImage image;
  image.link = link;
  image.freshUntil = 4'000'000'000;
  image.body = {1, 2, 3, 4};
  return image;
}

int LinesWith(std::string_view text) {
  int count = 0;
  // Counts lines, not occurrences: a line holding the text twice adds one.
  for (const auto& line : engine::Log::Lines()) count += line.text.find(text) != std::string::npos ? 1 : 0;
  return count;
}

// Runs `body` in a child process that cannot write `folder` and returns what it reported: the
// folder's permission bits stop a user, and root, whom they do not stop, gets a read-only bind mount
// in a mount namespace of the child's own. None when neither can be had here.
std::optional<std::string> InReadOnlyFolder(const fs::path& folder,
                                            const std::function<std::string()>& body) {
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  // The body runs in a child so that the mounts and the log lines it makes stay out of the test
  // process. The report comes back through the pipe.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    bool readOnly = true;
    if (::geteuid() == 0) {
      // The new namespace is made private first so that the mount does not spread to the rest of
      // the system. The folder is then bound onto itself and remounted, because a plain bind
      // ignores the read-only flag.
      readOnly = ::unshare(CLONE_NEWNS) == 0 &&
                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                 ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                 ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    } else {
      std::error_code ec;
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, ec);
      readOnly = !ec;
    }
    // Any status other than zero makes the parent return none. _exit skips destructors and exit
    // handlers, which belong to the parent's copy of the test.
    if (!readOnly) ::_exit(77);
    const std::string report = body();
    // A write to a pipe may take part of the data, so the loop goes on from where the last one
    // stopped.
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t wrote = ::write(out[1], report.data() + done, report.size() - done);
      if (wrote <= 0) ::_exit(1);
      done += static_cast<std::size_t>(wrote);
    }
    ::_exit(0);
  }
  ::close(out[1]);
  std::string report;
  char buffer[4096];
  // The pipe is drained before waitpid: a child with a report larger than the pipe's buffer would
  // block in write and not exit. The loop ends when the child's write end closes.
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
  ::close(out[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  std::error_code ec;
  // The child's change of the permission bits is on the real folder, so it is undone here.
  fs::permissions(folder, fs::perms::owner_all, ec);
  if (child <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return report;
}

class HttpImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    ASSERT_FALSE(temp_.path().empty()) << "no temporary folder";
  }

  TempDir temp_{"padshelf-image-cache"};
};

TEST_F(HttpImageCacheTest, AFolderThatCannotBeWrittenIsLoggedOnce) {
  const fs::path folder = temp_.path() / "images";
  fs::create_directories(folder);
  const auto report = InReadOnlyFolder(folder, [&] {
    // The child starts with a copy of the parent's log, which would upset the line count.
    engine::Log::Clear();
    HttpImageCache cache(folder, kLimit);
    int reasons = 0;
    for (const char* link : {"http://a.example/1.png", "http://a.example/2.png", "http://a.example/3.png"})
      reasons += cache.Store(Image(link)) ? 1 : 0;
    std::string lines;
    for (const auto& line : engine::Log::Lines()) lines += line.text + "\n";
    return std::to_string(reasons) + " reasons\n" + lines;
  });
  if (!report) GTEST_SKIP() << "the folder cannot be made read-only here (no mount namespace)";
  EXPECT_THAT(*report, ::testing::StartsWith("0 reasons\n")) << "each picture told again";
  EXPECT_THAT(*report, HasSubstr("http: the image cache folder " + folder.string() + " cannot be written"));
  // One line break ends the count of reasons and the other ends the single log line.
  EXPECT_EQ(std::count(report->begin(), report->end(), '\n'), 2) << *report;
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(HttpImageCacheTest, AnEntryStoredForAnotherLinkIsLoggedOnceAndNotUsed) {
  const fs::path folder = temp_.path() / "images";
  const std::string mine = "http://a.example/mine.png";
  const std::string other = "http://a.example/other.png";
  fs::path otherFile;
  {
    HttpImageCache cache(folder, kLimit);
    ASSERT_EQ(cache.Store(Image(other)), std::nullopt);
    otherFile = cache.PathFor(other);
    // Copying the file under the other link's path makes an entry whose name and stored link
    // disagree.
    fs::copy_file(otherFile, cache.PathFor(mine));
  }
  // A new cache on the same folder has to learn about both entries from the disk.
  HttpImageCache cache(folder, kLimit);
  EXPECT_EQ(cache.Find(mine), std::nullopt);
  EXPECT_EQ(cache.Find(mine), std::nullopt);
  EXPECT_EQ(LinesWith("was stored for the link '" + other + "', not for '" + mine + "'"), 1);
  EXPECT_TRUE(cache.Find(other)) << "the entry of the link it was stored for stays";
  ASSERT_EQ(cache.Store(Image(mine)), std::nullopt);
  EXPECT_TRUE(cache.Find(mine)) << "the next download replaced it";
  // Still one: neither the replacement nor the last lookup complained again.
  EXPECT_EQ(LinesWith("was stored for the link"), 1);
}

}  // namespace
}  // namespace padshelf_test
