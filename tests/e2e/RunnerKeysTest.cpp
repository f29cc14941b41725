// The runner's pad and keyboard commands (`key NAME`, `type "TEXT"`) reach the real binary's input,
// and `expect focus` reads it, headless, against the small runner fixture scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class RunnerKeys : public ::testing::Test {
 protected:
  RunnerKeys() {
    // Process id and test name keep runs in parallel processes apart.
    dir_ = fs::temp_directory_path() / ("padshelf-e2e-keys-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by a killed run is cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~RunnerKeys() override { fs::remove_all(dir_); }

  padshelf_test::RunResult RunScript(const std::string& script) {
    const fs::path file = dir_ / "test.script";
    std::ofstream(file) << script;
    return padshelf_test::RunBinary(
        PADSHELF_BINARY,
        {"--headless", "--offline", "--data-dir", (dir_ / "data").string(), "--scene",
         PADSHELF_SOURCE_DIR "/tests/fixtures/runner/scene.json", "--script", file.string()},
        {"PADSHELF_ASSETS=" PADSHELF_SOURCE_DIR "/tests/fixtures/runner/assets"});
  }

  fs::path dir_;
};

TEST_F(RunnerKeys, ThePadMovesTheFocusAndPressesWithA) {
  // The focus starts as none and the first `key down` puts it on Play. The keys after the playing
  // check have no expectations of their own: they must just be accepted, as must text beyond ASCII
  // and empty text, or the status would not be 0.
  auto run = RunScript(R"(frames 2
expect field AudioSource.isPlaying false
expect focus none
# Nothing that can be pressed lies below Play, so the focus stays there; A presses it.
key down
expect focus /Canvas/Play
key a
wait 0.2
expect field AudioSource.isPlaying true
key y
key x
key start
key lb
key rb
key lt
key rt
key pageup
key pagedown
key backspace
type "Élan Ωμέγα ж"
type ""
)");
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(RunnerKeys, AnUnknownKeyNamesTheKeysThereAre) {
  // `key select` is on the second line, hence ":2: " below.
  auto run = RunScript("frames 1\nkey select\n");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr(":2: "));
  EXPECT_THAT(run.output, HasSubstr("no key named 'select'"));
  // The list is matched word for word, so a key added to the runner has to be added here too.
  EXPECT_THAT(
      run.output,
      HasSubstr(
          "back, up, down, left, right, a, y, x, start, lb, rb, lt, rt, pageup, pagedown or backspace"));
}

}  // namespace
