// The command line: --size and --check-layout, their values and their errors, as a table of cases.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/Options.h"
#include "support/CaseNames.h"

namespace {

// A row describes either a success or a failure: when error is set, the expected values before it
// are not compared.
struct OptionsCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<desktop::ScreenSize> size;  // expected when parsed
  // Three states are told apart: nullopt when the option is absent, an empty string when it is
  // given without a language, and otherwise the value as typed.
  std::optional<std::string> checkLayout;
  std::string language;
  std::string error;  // non-empty: the message must contain it
};

void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

class OptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTest, ParsesOrSaysWhatIsWrong) {
  const OptionsCase& c = GetParam();
  auto parsed = desktop::ParseOptions(c.args);
  // The error path returns before the parsed values are touched, since a failed parse has none.
  // ASSERT_FALSE likewise guards the access to the error.
  if (!c.error.empty()) {
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().message.find(c.error), std::string::npos) << parsed.error().message;
    return;
  }
  ASSERT_TRUE(parsed) << parsed.error().message;
  EXPECT_EQ(parsed->size, c.size);
  EXPECT_EQ(parsed->checkLayout, c.checkLayout);
  EXPECT_EQ(parsed->language, c.language);
}

// The common start of the size errors. Most bad sizes are matched against this part alone;
// SizeOneNumber also pins the example and the quoted input that follow it.
const std::string kSizeUsage = "padshelf: --size needs WIDTHxHEIGHT in pixels, each from 120 to 8192";

// The rows come in pairs around each rule: 120 and 8192 are accepted, 119 and 8193 refused. Both
// "--name value" and "--name=value" work, and the separator may be x or X. Signs, trailing letters
// and a missing height are errors, and 99999999999, too large for a 32-bit integer, must end in
// the usage message too and not wrap to some valid size. In CheckWithoutLanguageBeforeAnOption the
// following "--language" must not be swallowed as the value: the check gets an empty string and
// German still reaches language.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsTest,
    testing::Values(
        OptionsCase{"NoSizeKeepsTheDefault", {}, std::nullopt, std::nullopt, "", ""},
        OptionsCase{"Size", {"--size", "540x960"}, desktop::ScreenSize{540, 960}, std::nullopt, "", ""},
        OptionsCase{
            "SizeInline", {"--size=1080X1920"}, desktop::ScreenSize{1080, 1920}, std::nullopt, "", ""},
        OptionsCase{
            "SizeAtTheLimits", {"--size", "120x8192"}, desktop::ScreenSize{120, 8192}, std::nullopt, "", ""},
        OptionsCase{"SizeWithoutValue", {"--size"}, std::nullopt, std::nullopt, "", "--size needs a value"},
        OptionsCase{"SizeOneNumber",
                    {"--size", "540"},
                    std::nullopt,
                    std::nullopt,
                    "",
                    kSizeUsage + " (for example 540x960), got '540'"},
        OptionsCase{"SizeTooSmall", {"--size", "119x960"}, std::nullopt, std::nullopt, "", "got '119x960'"},
        OptionsCase{"SizeTooLarge", {"--size", "540x8193"}, std::nullopt, std::nullopt, "", "got '540x8193'"},
        OptionsCase{"SizeNegative", {"--size", "-540x960"}, std::nullopt, std::nullopt, "", kSizeUsage},
        OptionsCase{"SizeSigned", {"--size", "+540x960"}, std::nullopt, std::nullopt, "", kSizeUsage},
        OptionsCase{"SizeTrailing", {"--size", "540x960px"}, std::nullopt, std::nullopt, "", kSizeUsage},
        OptionsCase{"SizeNoHeight", {"--size", "540x"}, std::nullopt, std::nullopt, "", kSizeUsage},
        OptionsCase{"SizeOverflowingNumber",
                    {"--size", "99999999999x960"},
                    std::nullopt,
                    std::nullopt,
                    "",
                    kSizeUsage},
        OptionsCase{"CheckAll", {"--check-layout", "all"}, std::nullopt, "all", "", ""},
        OptionsCase{"CheckOneLanguageAndSize",
                    {"--headless", "--check-layout", "Greek", "--size", "720x1280"},
                    desktop::ScreenSize{720, 1280},
                    "Greek",
                    "",
                    ""},
        OptionsCase{"CheckWithoutLanguageBeforeAnOption",
                    {"--check-layout", "--language", "German"},
                    std::nullopt,
                    "",
                    "German",
                    ""},
        OptionsCase{"CheckInline", {"--check-layout=Japanese"}, std::nullopt, "Japanese", "", ""},
        OptionsCase{"CheckUnknownLanguage",
                    {"--check-layout", "Klingon"},
                    std::nullopt,
                    std::nullopt,
                    "",
                    "padshelf: --check-layout needs all or a language's name in one word (German, "
                    "ChineseSimplified, ...), got 'Klingon'"},
        OptionsCase{"CheckLanguageIsCaseSensitive",
                    {"--check-layout", "german"},
                    std::nullopt,
                    std::nullopt,
                    "",
                    "got 'german'"}),
    padshelf_test::CaseNamer());

// The help text is written apart from the parser's table of cases, so this catches an option that
// is parsed but not described, or whose spelling in the help has changed.
TEST(OptionsHelpTest, TheHelpNamesTheNewOptions) {
  const std::string help = desktop::UsageText();
  EXPECT_NE(help.find("--size WxH"), std::string::npos);
  EXPECT_NE(help.find("--check-layout [all|LANGUAGE]"), std::string::npos);
}

}  // namespace
