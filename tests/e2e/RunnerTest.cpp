// The real padshelf binary, headless, driven by scripts against a small fixture scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/CaseNames.h"
#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Gives each test an empty folder of its own for the script, the data and whatever the script
// writes. RunnerFailures builds on it for the table of failing scripts.
class Runner : public ::testing::Test {
 protected:
  Runner() {
    dir_ = fs::temp_directory_path() / ("padshelf-e2e-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a killed run with the same process id may have left, so the app does not start
    // on old data.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Runner() override { fs::remove_all(dir_); }

  // The scene can be replaced, which the broken-scene test uses. The assets folder is passed
  // through the environment and stays the fixture's.
  padshelf_test::RunResult RunScript(const std::string& script, const std::string& scene = Scene()) {
    const fs::path file = dir_ / "test.script";
    std::ofstream(file) << script;
    return padshelf_test::RunBinary(PADSHELF_BINARY,
                                    {"--headless", "--offline", "--data-dir", (dir_ / "data").string(),
                                     "--scene", scene, "--script", file.string()},
                                    {"PADSHELF_ASSETS=" PADSHELF_SOURCE_DIR "/tests/fixtures/runner/assets"});
  }
  // Static because it serves as a default argument above, where no object is available to call a
  // member on.
  static std::string Scene() { return PADSHELF_SOURCE_DIR "/tests/fixtures/runner/scene.json"; }

  fs::path dir_;
};

TEST_F(Runner, EveryCommandPassesOnTheFixtureScene) {
  const std::string dump = (dir_ / "state.json").string();
  // The order check lists "beta" before "alpha", and Row[1] is "alpha", so row indexes count from
  // 0. isPlaying is checked before and after the press, so the press must be what starts the
  // sound. The dump comes last and records the state after all the other commands.
  auto run = RunScript(R"(# comments and blank lines are skipped

frames 2
expect shown /Canvas/Play
expect hidden /Canvas/Hidden
expect text /Canvas/Title "Runner fixture"
expect text /Canvas/Play "Play"
expect field AudioSource.isPlaying false
press /Canvas/Play
wait 0.5
expect field AudioSource.isPlaying true
press-call AudioSource.Play
tap 270 480
until shown /Canvas/Play 1
expect count Text 4
expect order Text.text "Runner fixture" "Play" "beta" "alpha"
expect text /Canvas/List/Content/Row[1] "alpha"
expect shown ScrollRect.content
expect text ScrollRect.content "beta"
scroll /Canvas/List 40
key back
network off
network on
language Japanese
dump )" + dump + "\n");
  EXPECT_EQ(run.status, 0) << run.output;
  std::ifstream in(dump);
  // With exceptions turned off a malformed dump gives a discarded value, which the next line
  // reports as a plain failure.
  auto state = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  // A lower bound, not an exact count, because the waits add frames to the two asked for.
  EXPECT_GT(state["frame"].get<int>(), 30);
  EXPECT_TRUE(state["objects"].is_array());
}

// One script that must fail, the line it must fail on and a piece of the message.
struct FailingCase {
  const char* name;
  const char* script;
  int line;
  const char* message;
};
// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as raw bytes.
void PrintTo(const FailingCase& c, std::ostream* os) { *os << c.name; }

class RunnerFailures : public Runner, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(RunnerFailures, StopWithStatusOneAndNameTheLine) {
  const FailingCase& c = GetParam();
  auto run = RunScript(c.script);
  // Status 1 stands for a script that failed; a bad command line option gives 2, as the Cli test
  // checks.
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr(std::string(":").append(std::to_string(c.line)).append(": ")))
      << run.output;
  EXPECT_THAT(run.output, HasSubstr(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RunnerFailures,
    ::testing::Values(
        FailingCase{"NotInteractable", "frames 1\n# comment\npress /Canvas/Stop\n", 3, "not interactable"},
        FailingCase{"Hidden", "expect shown /Canvas/Hidden\n", 1, "/Canvas/Hidden is hidden"},
        FailingCase{"NoObject", "press /Canvas/Nope\n", 1, "no object at /Canvas/Nope"},
        FailingCase{"NotAnObjectField", "expect shown ScrollRect.vertical\n", 1,
                    "not a field that holds an object"},
        FailingCase{"WrongText", "expect text /Canvas/Title \"Other\"\n", 1, "\"Runner fixture\""},
        FailingCase{"WrongField", "expect field AudioSource.isPlaying true\n", 1, "is \"false\""},
        FailingCase{"UnknownType", "expect field Nope.x 1\n", 1, "no component type named 'Nope'"},
        FailingCase{"UnknownField", "expect field AudioSource.nope 1\n", 1, "nope"},
        FailingCase{"UntilTimesOut", "until shown /Canvas/Hidden 0.5\n", 1, "not shown within"},
        FailingCase{"WrongCount", "expect count Text 9\n", 1, "there are 4 shown Text"},
        FailingCase{"WrongOrder", "expect order Text.text \"Play\"\n", 1, "order of Text.text"},
        FailingCase{"LogMissing", "expect log \"never written\"\n", 1, "the log has no line"},
        FailingCase{"NoPref", "expect pref NOPE 1\n", 1, "no stored preference"},
        FailingCase{"NoCaller", "press-call AudioSource.Pause\n", 1, "no shown, interactable button"},
        FailingCase{"UnknownCommand", "jump 3\n", 1, "unknown command 'jump'"},
        FailingCase{"BadNumber", "wait soon\n", 1, "expected seconds"},
        FailingCase{"MonkeyBadSeed", "monkey 10 -1\n", 1, "the seed must be a whole number"},
        FailingCase{"ResizeToNoPixels", "resize 0 800\n", 1,
                    "resize: the width and height are whole numbers"},
        FailingCase{"ResizeByHalves", "resize 1280.5 800\n", 1, "whole numbers of pixels from 1 to 16384"},
        FailingCase{"ScreenshotFolderMissing", "frames 1\nscreenshot /nonexistent-padshelf/out.png\n", 2,
                    "screenshot: cannot write '/nonexistent-padshelf/out.png'"},
        FailingCase{"ScreenshotFolderMissingBeforeMoreFrames",
                    "frames 1\nscreenshot /nonexistent-padshelf/out.png\nframes 1\n", 2,
                    "screenshot: cannot write '/nonexistent-padshelf/out.png'"}),
    padshelf_test::CaseNamer());

// The monkey acts on the fixture scene for its app time; the same seed takes the same actions.
TEST_F(Runner, TheMonkeyRepeatsItsRunForTheSameSeed) {
  // Cuts the last summary line out of the output, without its newline. Without a summary it
  // returns an empty string, and two of those would compare equal, so the first result is checked
  // for " presses, " before the comparison.
  const auto summary = [](const std::string& output) {
    const auto at = output.rfind("monkey: 120 s of app time");
    return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
  };
  // The extra command runs after the monkey, so it cannot change the actions that the second run
  // has to repeat.
  auto first = RunScript("monkey 120 7\nexpect shown /Canvas/Play\n");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_THAT(summary(first.output), HasSubstr(" presses, ")) << first.output;
  auto second = RunScript("monkey 120 7\n");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(summary(second.output), summary(first.output));
  EXPECT_NE(summary(RunScript("monkey 120 8\n").output), summary(first.output));
}

TEST_F(Runner, ScreenshotWritesThePngOfTheFrame) {
  const fs::path shot = dir_ / "frame.png";
  auto run = RunScript("frames 2\nscreenshot " + shot.string() + "\n");
  EXPECT_EQ(run.status, 0) << run.output;
  std::ifstream in(shot, std::ios::binary);
  // 24 bytes are enough for the size: the 8-byte signature, the 4-byte length and 4-byte type of
  // the IHDR chunk, then the width at 16 and the height at 20.
  std::string head(24, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than 24 bytes also sets the stream's fail state, so the offsets below are read
  // only from a full header.
  ASSERT_TRUE(in) << "no PNG at " << shot;
  EXPECT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // PNG stores its numbers with the high byte first. The casts matter where char is signed: 960 is
  // the bytes 0, 0, 3, 192, and 192 would become -64 and spoil the sum 768 + 192.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_EQ(be32(16), 540);  // the headless screen
  EXPECT_EQ(be32(20), 960);
}

TEST_F(Runner, ResizeGivesTheHeadlessScreenItsNewSize) {
  const fs::path shot = dir_ / "wide.png";
  // A frame runs between the resize and the screenshot, so the picture is of a frame drawn at the
  // new size.
  auto run = RunScript("frames 1\nresize 1280 800\nframes 1\nscreenshot " + shot.string() + "\n");
  EXPECT_EQ(run.status, 0) << run.output;
  std::ifstream in(shot, std::ios::binary);
  std::string head(24, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  ASSERT_TRUE(in) << "no PNG at " << shot;
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_EQ(be32(16), 1280);
  EXPECT_EQ(be32(20), 800);
}

TEST_F(Runner, BrokenScriptAndSceneGiveOneClearMessage) {
  // The quote is opened and not closed before the line ends, so the script cannot be read at all.
  auto unterminated = RunScript("expect text /Canvas/Title \"open\n");
  EXPECT_NE(unterminated.status, 0);
  EXPECT_THAT(unterminated.output, HasSubstr(":1: unterminated quoted text"));

  const fs::path broken = dir_ / "broken.json";
  // Valid JSON with an unknown component type, so it is the scene loader that has to refuse it.
  // The message must name both the file and the place, written as a path into the JSON with
  // indexes from 0.
  std::ofstream(broken) << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})";
  auto run = RunScript("frames 1\n", broken.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.output, HasSubstr("broken.json"));
  EXPECT_THAT(run.output, HasSubstr("/objects/0/components/0"));

  // Calls the binary directly, because RunScript() would write the script file that has to be
  // missing here.
  auto missing =
      padshelf_test::RunBinary(PADSHELF_BINARY, {"--headless", "--script", "/nonexistent.script", "--scene",
                                                 Scene(), "--data-dir", (dir_ / "d").string()});
  EXPECT_NE(missing.status, 0);
  EXPECT_THAT(missing.output, HasSubstr("cannot read '/nonexistent.script'"));
}

// Needs no fixture, as these options end the program without a script or a data folder.
TEST(Cli, HelpVersionAndBadOptions) {
  auto help = padshelf_test::RunBinary(PADSHELF_BINARY, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.output, HasSubstr("--config-url URL"));
  auto version = padshelf_test::RunBinary(PADSHELF_BINARY, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_THAT(version.output, testing::StartsWith("padshelf "));
  // A step of zero is refused while the options are read, with status 2 and the option's name in
  // the message.
  auto bad = padshelf_test::RunBinary(PADSHELF_BINARY, {"--step", "0"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_THAT(bad.output, HasSubstr("--step"));
}

}  // namespace
