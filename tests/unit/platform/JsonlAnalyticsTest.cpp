// The analytics file: one parseable JSON line per event, appended across runs, failures reported once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/JsonlAnalytics.h"
#include "platform/testing/FakeClock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using platform::AnalyticsParameter;
using platform::JsonlAnalytics;
namespace names = platform::analytics;

namespace {

// Gives each test its own folder, an emptied log and a clock that moves only when told to, so that
// whole output lines, times included, can be compared as fixed text.
class JsonlAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // The log is static and outlives a test, so lines left by an earlier one would be counted
    // here.
    engine::Log::Clear();
    dir = temp.path();
    // The "data" folder is not made here, so opening has to create it.
    path = (dir / "data" / "analytics.jsonl").string();
  }

  std::unique_ptr<JsonlAnalytics> Open() {
    auto analytics = JsonlAnalytics::Open(path, clock);
    EXPECT_TRUE(analytics) << analytics.error().message;
    return analytics ? std::move(*analytics) : nullptr;
  }
  std::vector<std::string> Lines() {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  padshelf_test::TempDir temp{"padshelf-analytics"};
  fs::path dir;
  std::string path;
  platform::doubles::FakeClock clock{1714564800123};  // 2024-05-01T12:00:00.123Z
};

TEST_F(JsonlAnalyticsTest, AppendsOneLinePerEventAcrossRuns) {
  // The temporary closes at the end of this statement, so the next open meets a finished file and
  // must append to it.
  Open()->LogEvent("Game_Shared", {{std::string(names::kParameterItemName), "CompartirJuego"}});
  {
    auto analytics = Open();
    // Moving the clock after the open shows that the time is taken per event: 12:00:00.123 plus
    // 1000 ms gives 12:00:01.123.
    clock.Advance(1000);
    analytics->LogEvent(names::kEventLevelStart, {{"level", "3"}, {"extra", "x"}});
    analytics->LogEvent("crosspromo", {});
  }
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(
      lines[0],
      R"({"time":"2024-05-01T12:00:00.123Z","event":"Game_Shared","params":{"item_name":"CompartirJuego"}})");
  EXPECT_EQ(
      lines[1],
      R"({"time":"2024-05-01T12:00:01.123Z","event":"level_start","params":{"level":"3","extra":"x"}})");
  // An event without parameters still carries an empty object.
  EXPECT_EQ(nlohmann::json::parse(lines[2])["params"], nlohmann::json::object());
}

TEST_F(JsonlAnalyticsTest, AwkwardTextsStayOnOneParseableLine) {
  // A raw newline here would split the event in two, as Lines() cuts at each one; it must be
  // written escaped.
  const std::string value = "a \"quoted\"\nsecond line\t\\ and \xC3\xA9";
  auto analytics = Open();
  analytics->LogEvent("ad_view", {{std::string(names::kParameterLevelName), value}});
  // Neither 0xFF nor a lone 0xC3 is valid UTF-8. The line must still parse, with U+FFFD (EF BF BD)
  // in place of the bad byte.
  analytics->LogEvent("bad \xFF utf8", {{"k", "\xC3"}});
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["params"]["level_name"], value);
  const auto replaced = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(replaced["event"], "bad \xEF\xBF\xBD utf8");
}

TEST_F(JsonlAnalyticsTest, AFailingFileIsReportedOnceAndNothingBreaks) {
  // On Linux this device opens normally and fails each write with "no space left", so the failure
  // comes at the append and not at the open.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  auto analytics = JsonlAnalytics::Open("/dev/full", clock);
  ASSERT_TRUE(analytics);
  (*analytics)->LogEvent("one", {});
  (*analytics)->LogEvent("two", {});
  int errors = 0;
  for (const auto& line : engine::Log::Lines()) errors += line.level == engine::LogLevel::Error;
  // Two events fail but one line is logged, and it names the first of them.
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(engine::Log::Contains("analytics: cannot append the event 'one' to /dev/full"));
}

TEST_F(JsonlAnalyticsTest, AFileThatCannotBeOpenedIsAnError) {
  // A plain file stands where the parent folder should be, so the path below it can be neither
  // created nor opened.
  std::ofstream(dir / "plain-file") << "x";
  auto analytics = JsonlAnalytics::Open((dir / "plain-file" / "analytics.jsonl").string(), clock);
  ASSERT_FALSE(analytics);
  EXPECT_TRUE(analytics.error().message.starts_with("analytics: cannot open ")) << analytics.error().message;
}

}  // namespace
