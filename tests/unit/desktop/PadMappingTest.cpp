// The user's pad mappings: which lines are taken (a table), a damaged file moved aside with none of
// it used, storing and removing by pad, and the guided mapping fed with raw joystick states.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "desktop/PadMapping.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

using desktop::GuidedMapping;
using desktop::JoystickState;
using desktop::MappingLine;

const std::string kGuid = "ff006100091200000200000000007600";

struct LineCase {
  const char* name;
  std::string text;
  std::string error;  // empty: taken; else part of the message
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class MappingLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(MappingLineTest, TakesSdlLinesAndSaysWhatIsWrongWithOthers) {
  const LineCase& c = GetParam();
  auto line = desktop::ParseMappingLine(c.text);
  if (c.error.empty()) {
    ASSERT_TRUE(line) << line.error().message;
    // What is written again reads back the same.
    auto again = desktop::ParseMappingLine(line->Text());
    ASSERT_TRUE(again) << again.error().message;
    EXPECT_EQ(again->Text(), line->Text());
    return;
  }
  ASSERT_FALSE(line);
  EXPECT_NE(line.error().message.find(c.error), std::string::npos) << line.error().message;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MappingLineTest,
    testing::Values(
        LineCase{"Full",
                 kGuid + ",Pad,a:b0,b:b1,dpup:h0.1,leftx:a0,lefty:a1~,lefttrigger:+a4,platform:Linux,", ""},
        LineCase{"UpperCaseGuidAndCrc", "FF006100091200000200000000007600,Pad,a:b0,crc:9d75", ""},
        LineCase{"ShortGuid", "ff00,Pad,a:b0,", "GUID"}, LineCase{"NoName", kGuid + ",,a:b0,", "name"},
        LineCase{"NoBinds", kGuid + ",Pad,", "at least one"},
        LineCase{"OnlyPlatform", kGuid + ",Pad,platform:Linux,", "binds no"},
        LineCase{"UnknownTarget", kGuid + ",Pad,jump:b0,", "'jump'"},
        LineCase{"BadSource", kGuid + ",Pad,a:q7,", "'q7'"},
        LineCase{"BadHatBit", kGuid + ",Pad,dpup:h0.3,", "'h0.3'"},
        LineCase{"HugeIndex", kGuid + ",Pad,a:b99999,", "'b99999'"},
        LineCase{"Twice", kGuid + ",Pad,a:b0,a:b1,", "twice"},
        LineCase{"NoColon", kGuid + ",Pad,a,", "target:source"}),
    padshelf_test::CaseNamer());

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(MappingFileTest, ADamagedFileIsMovedAsideAndNoneOfItIsUsed) {
  padshelf_test::TempDir dir;
  const auto file = dir.path() / desktop::kMappingFileName;
  const std::string good = kGuid + ",Pad,a:b0,\n";
  for (int round = 1; round <= 2; ++round) {
    std::ofstream(file) << "# mine\n" << good << "garbage\n";
    const auto contents = desktop::ReadMappingFile(file);
    EXPECT_TRUE(contents.lines.empty());
    ASSERT_TRUE(contents.message);
    EXPECT_NE(contents.message->find("line 3"), std::string::npos) << *contents.message;
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  // The second damaged file does not replace the first one set aside.
  EXPECT_EQ(Read(dir.path() / "gamecontrollerdb.txt.damaged"), "# mine\n" + good + "garbage\n");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "gamecontrollerdb.txt.damaged-2"));
}

TEST(MappingFileTest, StoresOneLineAPadAndRemovesIt) {
  padshelf_test::TempDir dir;
  const auto file = dir.path() / desktop::kMappingFileName;
  EXPECT_TRUE(desktop::ReadMappingFile(file).lines.empty());  // none yet: no message either
  EXPECT_FALSE(desktop::ReadMappingFile(file).message);
  auto first = desktop::ParseMappingLine(kGuid + ",Pad,a:b0,");
  auto second = desktop::ParseMappingLine(kGuid + ",Pad,a:b3,");
  auto other = desktop::ParseMappingLine("0300000000000000000000000000aaaa,Other,a:b1,");
  ASSERT_TRUE(first && second && other);
  ASSERT_TRUE(desktop::StoreMapping(file, *first));
  ASSERT_TRUE(desktop::StoreMapping(file, *other));
  ASSERT_TRUE(desktop::StoreMapping(file, *second));
  auto lines = desktop::ReadMappingFile(file).lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].Text(), second->Text());
  EXPECT_EQ(desktop::RemoveMapping(file, kGuid), true);
  EXPECT_EQ(desktop::RemoveMapping(file, kGuid), false);
  lines = desktop::ReadMappingFile(file).lines;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].name, "Other");
}

// A pad of 8 buttons, 6 axes (two triggers resting at one end) and a hat.
JoystickState Rest() { return {std::vector<bool>(8, false), {0, 0, -32768, 0, 0, -32768}, {0}}; }

JoystickState With(std::function<void(JoystickState&)> change) {
  JoystickState s = Rest();
  change(s);
  return s;
}

// Each step: the state that answers it, then the pad at rest again.
void Answer(GuidedMapping& m, const JoystickState& s) {
  m.Feed(s);
  m.Feed(Rest());
}

// A skip on screen, then a frame with the pad at rest.
void Skip(GuidedMapping& m) {
  m.Skip();
  m.Feed(Rest());
}

TEST(GuidedMappingTest, StepsTakeButtonsHatsAndAxesOnceEachAndSkipsLeaveGaps) {
  GuidedMapping m(kGuid, "Odd, pad", Rest());
  Answer(m, With([](auto& s) { s.buttons[5] = true; }));  // a
  m.Feed(With([](auto& s) { s.buttons[5] = true; }));     // b: the same button again is not taken
  EXPECT_EQ(m.step(), 1u);
  m.Feed(Rest());
  Answer(m, With([](auto& s) { s.axes[2] = 32767; }));  // b on a trigger-like axis: the whole axis
  Skip(m);                                              // x
  Answer(m, With([](auto& s) { s.hats[0] = 4; }));      // y on the hat's down
  while (m.current() && std::string(m.current()->target) != "leftx") Skip(m);
  Answer(m, With([](auto& s) { s.axes[0] = 32767; }));   // "left" on a reversed axis
  Answer(m, With([](auto& s) { s.axes[1] = -30000; }));  // up
  Skip(m);
  Skip(m);
  EXPECT_TRUE(m.done());
  auto line = m.Line();
  ASSERT_TRUE(line) << line.error().message;
  EXPECT_EQ(line->Text(), kGuid + ",Odd  pad,a:b5,b:a2,y:h0.4,leftx:a0~,lefty:a1,platform:Linux,");
  EXPECT_TRUE(desktop::ParseMappingLine(line->Text()));
}

TEST(GuidedMappingTest, AStepWaitsUntilThePadIsBackAtRest) {
  GuidedMapping m(kGuid, "Pad", Rest());
  const JoystickState a = With([](auto& s) { s.buttons[0] = true; });
  m.Feed(a);
  // Still held, then another button with it: nothing for b until everything is released.
  m.Feed(With([](auto& s) { s.buttons[0] = s.buttons[1] = true; }));
  EXPECT_EQ(m.step(), 1u);
  m.Feed(Rest());
  m.Feed(With([](auto& s) { s.buttons[1] = true; }));
  EXPECT_EQ(m.step(), 2u);
}

TEST(GuidedMappingTest, APadWithDozensOfButtonsAndAxesMapsItsHighOnes) {
  JoystickState rest{std::vector<bool>(64, false), std::vector<int>(40, 0), {}};
  GuidedMapping m(kGuid, "Cockpit", rest);
  JoystickState pressed = rest;
  pressed.buttons[60] = true;
  m.Feed(pressed);
  m.Feed(rest);
  while (m.current() && std::string(m.current()->target) != "leftx") {
    m.Skip();
    m.Feed(rest);
  }
  JoystickState moved = rest;
  moved.axes[39] = -32768;
  m.Feed(moved);
  auto line = m.Line();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->HighestButton(), 60);
  EXPECT_EQ(line->HighestAxis(), 39);
  EXPECT_TRUE(desktop::ParseMappingLine(line->Text())) << line->Text();
}

TEST(GuidedMappingTest, EveryStepSkippedMapsNothing) {
  GuidedMapping m(kGuid, "", Rest());
  while (!m.done()) m.Skip();
  auto line = m.Line();
  ASSERT_FALSE(line);
  EXPECT_EQ(line.error().message.rfind("pad: ", 0), 0u);
}

}  // namespace
