// The window's command-line options: --fullscreen and --windowed set the choice (the last one
// given wins), take no value, and leave it unset (the stored choice) when absent.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/Options.h"
#include "support/CaseNames.h"

namespace {

// Each row pairs an argument list with either the expected choice or a piece of the expected
// error, and one parameterised test body runs them through desktop::ParseOptions. A separate test
// searches the usage text.
struct Row {
  const char* name;
  std::vector<std::string> args;
  // Not compared in rows that expect an error; there nullopt is only a filler.
  std::optional<bool> fullscreen;
  const char* error;  // a part of the error, or null when the arguments parse
};

// googletest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class WindowOptionsTest : public ::testing::TestWithParam<Row> {};

TEST_P(WindowOptionsTest, ParsesTheFullScreenChoice) {
  const Row& row = GetParam();
  const auto parsed = desktop::ParseOptions(row.args);
  // Error rows must return here, since a failed parse has no options to read below.
  if (row.error) {
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().message.find(row.error), std::string::npos) << parsed.error().message;
    return;
  }
  ASSERT_TRUE(parsed) << parsed.error().message;
  EXPECT_EQ(parsed->fullscreen, row.fullscreen);
  // No row passes a headless option, so a window choice must not switch it on.
  EXPECT_FALSE(parsed->headless);
}

// Both orders of the pair are needed: a parser where --windowed beat --fullscreen regardless of
// order would pass LastWins but fail LastWinsTheOtherWay.
INSTANTIATE_TEST_SUITE_P(
    Rows, WindowOptionsTest,
    ::testing::Values(
        Row{"Absent", {}, std::nullopt, nullptr}, Row{"Fullscreen", {"--fullscreen"}, true, nullptr},
        Row{"Windowed", {"--windowed"}, false, nullptr},
        Row{"LastWins", {"--fullscreen", "--windowed"}, false, nullptr},
        Row{"LastWinsTheOtherWay", {"--windowed", "--fullscreen"}, true, nullptr},
        Row{"BesideOtherOptions", {"--language", "German", "--fullscreen", "--offline"}, true, nullptr},
        Row{"NoValue", {"--fullscreen=1"}, std::nullopt, "--fullscreen takes no value"},
        Row{"NoValueWindowed", {"--windowed=yes"}, std::nullopt, "--windowed takes no value"},
        Row{"NotAPrefix", {"--full"}, std::nullopt, "unknown option '--full'"}),
    padshelf_test::CaseNamer());

TEST(WindowOptionsHelpTest, TheHelpNamesBothOptionsAndTheKeys) {
  const std::string usage = desktop::UsageText();
  EXPECT_NE(usage.find("--fullscreen"), std::string::npos);
  EXPECT_NE(usage.find("--windowed"), std::string::npos);
  EXPECT_NE(usage.find("F11 or Alt+Enter"), std::string::npos);
}

}  // namespace
