// padshelf-check's two report forms on long reports: the text caps the lines per code and ends with a
// summary, the JSON keeps every finding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/RunBinary.h"
#include "tools/padshelf-check/Findings.h"

namespace {

using padshelf::check::Finding;
using padshelf::check::Report;
using padshelf::check::Severity;
using testing::Contains;
using testing::HasSubstr;

// The line number goes into the message, so a test can tell from the text which findings of one
// code were printed and which were held back.
Finding Of(const char* code, Severity severity, int line) {
  Finding f;
  f.code = code;
  f.severity = severity;
  f.list = "listaAppsNew";
  f.line = line;
  f.message = "something at line " + std::to_string(line);
  return f;
}

// 23 unknown categories with two short records among them, and one unknown key.
Report LongReport() {
  Report report;
  report.source = "config.json";
  for (int line = 1; line <= 23; ++line) {
    report.Add(Of("unknown-category", Severity::Warning, line));
    // The second short record comes after the 21st unknown category, so it shows that a code past
    // its cap does not silence another code.
    if (line == 5 || line == 21) report.Add(Of("too-few-fields", Severity::Error, line));
  }
  report.Add(Of("unknown-key", Severity::Warning, 0));
  return report;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // std::getline adds no empty entry after the final newline, so lines.back() is the last line
  // printed.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TextReportTest, ShowsTwentyOfACodeThenCountsTheRestAndEndsWithASummary) {
  const std::string text = padshelf::check::TextReport(LongReport());
  // The pattern takes in the brackets and the newline that end a finding's own line, so the "3
  // more" line and the summary, which name the code without brackets, are not counted.
  EXPECT_EQ(padshelf_test::CountOccurrences(text, "[unknown-category]\n"), 20) << text;
  EXPECT_THAT(text, HasSubstr(": something at line 20 [unknown-category]\n"));
  EXPECT_THAT(text, testing::Not(HasSubstr("something at line 21 [unknown-category]")));
  EXPECT_EQ(padshelf_test::CountOccurrences(text, "[too-few-fields]\n"), 2) << text;  // both after the 20th
  const std::vector<std::string> lines = Lines(text);
  // Ends the test on too few lines, because size() - 2 would wrap around below on an unsigned
  // size.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_THAT(lines, Contains("config.json: … and 3 more of unknown-category; --json lists every finding"));
  EXPECT_EQ(
      lines[lines.size() - 2],
      "config.json: summary: 2 errors (too-few-fields 2), 24 warnings (unknown-category 23, unknown-key 1)");
  EXPECT_EQ(lines.back(), "config.json: 2 errors, 24 warnings");
}

TEST(TextReportTest, AShortReportHasNoSummary) {
  Report report;
  report.source = "config.json";
  // Exactly as many as the cap lets through, so this holds the edge at which nothing is left out.
  for (int line = 1; line <= 20; ++line) report.Add(Of("unknown-category", Severity::Warning, line));
  const std::string text = padshelf::check::TextReport(report);
  EXPECT_EQ(padshelf_test::CountOccurrences(text, "[unknown-category]\n"), 20);
  EXPECT_THAT(text, testing::Not(HasSubstr("summary")));
  EXPECT_THAT(text, testing::Not(HasSubstr("more of")));
  EXPECT_THAT(text, testing::EndsWith("config.json: 0 errors, 20 warnings\n"));
}

TEST(JsonReportTest, KeepsEveryFindingOfALongReport) {
  const auto json = nlohmann::json::parse(padshelf::check::JsonReport(LongReport(), false));
  // 23 + 2 + 1 findings: the three unknown categories that the text form leaves out are here too.
  EXPECT_EQ(json["findings"].size(), 26u);
  EXPECT_EQ(json["errors"], 2);
  EXPECT_EQ(json["warnings"], 24);
}

}  // namespace
