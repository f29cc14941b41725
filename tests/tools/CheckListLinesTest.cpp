// padshelf-check on broken list lines: each row is a list text with one fault and the one finding
// the tool reports for it (code, severity, line, field and the suggested value).
#include <gtest/gtest.h>

#include <string>

#include "support/CaseNames.h"
#include "tools/padshelf-check/DocumentCheck.h"

namespace {

using padshelf::check::CheckListText;
using padshelf::check::ListKind;
using padshelf::check::Severity;

constexpr const char* kBase = "https://cdn.example/catalogue/config.json";

// A good game line with one field (from 1) replaced.
std::string Game(int field = 0, std::string value = "", std::string id = "G1") {
  // The array order defines the field numbers used in the table, from 1 for the identifier to 11
  // for the VR flag.
  std::string fields[] = {id,
                          "Neon Rift",
                          "com.example.neon",
                          "https://play.example/neon",
                          "icons/neon.png",
                          "Acción",
                          "PEGI_12",
                          "4.6",
                          "FREE",
                          "JUEGO",
                          "FALSE"};
  // Zero leaves the good line as it is. There is no upper check, so the number must not exceed 11.
  if (field > 0) fields[field - 1] = std::move(value);
  std::string line;
  // Values are joined without quoting, so a comma inside one really adds a field: "Neon, the Rift"
  // yields twelve. The separator depends on the line being non-empty, so the identifier must not
  // be empty, or the comma after it is lost.
  for (const auto& f : fields) line += (line.empty() ? "" : ",") + f;
  return line;
}

// Builds the seven-field video line in the same way as Game, so the field number must stay within
// 0 to 7.
std::string Video(int field = 0, std::string value = "", std::string id = "VG1") {
  std::string fields[] = {id,
                          "Pair a pad",
                          "https://video.example/pair",
                          "yt1",
                          "icons/pair.png",
                          "Hold the button",
                          "GAMEPAD_VIDEO"};
  if (field > 0) fields[field - 1] = std::move(value);
  std::string line;
  for (const auto& f : fields) line += (line.empty() ? "" : ",") + f;
  return line;
}

// The line counts pieces of the list text from 1. Field 0 marks a finding about a whole piece,
// such as an empty line. A row without a suggestion demands that the tool offers none.
struct BrokenLine {
  const char* name;
  ListKind kind;
  std::string text;
  const char* code;
  Severity severity;
  int line;
  int field;
  const char* suggestion = "";
};

void PrintTo(const BrokenLine& c, std::ostream* os) { *os << c.name; }

constexpr auto W = Severity::Warning;
constexpr auto E = Severity::Error;
constexpr auto G = ListKind::Games;
constexpr auto V = ListKind::Videos;

const BrokenLine kBrokenLines[] = {
    {"CommaInTheName", G, Game(2, "Neon, the Rift"), "stray-comma", E, 1, 2},
    {"CommaInTheCategory", G, Game(6, "Juegos, de rol"), "stray-comma", E, 1, 6},
    {"CommaInTheVideoDescription", V, Video(6, "Hold it, then let go"), "stray-comma", E, 1, 6},
    {"MissingLastField", G, Game().substr(0, Game().rfind(',')), "too-few-fields", E, 1, 10},
    {"VideoMissingFields", V, "VG1,Pair a pad,https://video.example/pair", "too-few-fields", E, 1, 3},
    {"CarriageReturnEndsTheLine", G, Game() + "\r\n" + Game(0, "", "G2"), "carriage-return", E, 1, 11},
    {"CarriageReturnInTheName", G, Game(2, "Neon\rRift"), "carriage-return", E, 1, 2},
    {"CarriageReturnAfterTheVideoKind", V, Video() + "\r", "carriage-return", E, 1, 7},
    {"EmptyLineBetweenRecords", G, Game() + "\n\n" + Game(0, "", "G2"), "empty-line", W, 2, 0},
    {"DoubledTab", G, Game() + "\t\t" + Game(0, "", "G2"), "empty-line", W, 2, 0},
    {"TrailingLineFeed", G, Game() + "\n", "trailing-separator", W, 2, 0},
    {"AccentMissingFromTheCategory", G, Game(6, "Accion"), "unknown-category", W, 1, 6, "Acción"},
    {"EnglishCategory", G, Game(6, "Action"), "unknown-category", W, 1, 6, "Acción"},
    {"CategoryNoViewNames", G, Game(6, "Música"), "unknown-category", W, 1, 6},
    {"AgeCodeInLowerCase", G, Game(7, "pegi_3"), "unknown-age-code", W, 1, 7, "PEGI_3"},
    {"AgeCodeWithALeadingZero", G, Game(7, "PEGI_03"), "unknown-age-code", W, 1, 7, "PEGI_3"},
    {"PriceKindInLowerCase", G, Game(9, "free"), "unknown-price-kind", W, 1, 9, "FREE"},
    {"PriceKindUnknown", G, Game(9, "PROMO"), "unknown-price-kind", W, 1, 9},
    {"KindNoViewShows", G, Game(10, "Juego"), "unknown-kind", W, 1, 10, "JUEGO"},
    {"VrFlagCapitalised", G, Game(11, "True"), "unknown-vr-flag", W, 1, 11, "TRUE"},
    {"VrFlagWithASpace", G, Game(11, "FALSE "), "unknown-vr-flag", W, 1, 11, "FALSE"},
    {"VideoKindInLowerCase", V, Video(7, "gamepad_video"), "unknown-video-kind", W, 1, 7, "GAMEPAD_VIDEO"},
    {"TwelfthField", G, Game() + ",featured", "extra-fields", W, 1, 12},
    {"DuplicateIdentifier", G, Game() + "\n" + Game(2, "Other"), "duplicate-id", W, 2, 1},
    {"RatingsSortAsText", G, Game(8, "10") + "\n" + Game(8, "9.5", "G2"), "rating-text-order", W, 1, 8},
    {"RatingNotANumber", G, Game(8, "N/A"), "rating-not-number", W, 1, 8},
    {"StoreLinkOfAnotherScheme", G, Game(4, "market://details?id=x"), "link-scheme", E, 1, 4},
    {"StoreLinkRelative", G, Game(4, "details?id=x"), "link-scheme", E, 1, 4},
    {"IconOverFtp", G, Game(5, "ftp://cdn.example/neon.png"), "link-scheme", E, 1, 5},
    {"IconAsALocalFile", G, Game(5, "file:///home/me/neon.png"), "link-scheme", E, 1, 5},
    {"IconAsALocalFileAfterASpace", G, Game(5, " file:///home/me/neon.png"), "link-scheme", E, 1, 5},
    {"IconThatDoesNotParse", G, Game(5, "http://[bad/neon.png"), "link-unresolved", E, 1, 5},
    {"StoreLinkThatDoesNotParse", G, Game(4, "https://[bad/neon"), "link-invalid", E, 1, 4},
    {"EmptyIcon", G, Game(5, ""), "empty-link", W, 1, 5},
    {"VideoLinkRelative", V, Video(3, "watch?v=1"), "link-scheme", E, 1, 3},
};

class BrokenLineTest : public testing::TestWithParam<BrokenLine> {};

// One fault must give one finding: a stray comma shifts the later fields, and those must not raise
// findings of their own.
TEST_P(BrokenLineTest, ReportsTheOneFinding) {
  const BrokenLine& c = GetParam();
  const auto result = CheckListText(c.text, c.kind, "list.txt", kBase);
  // Stops the test on a wrong count, since front() on an empty vector is undefined.
  ASSERT_EQ(result.report.findings.size(), 1u) << padshelf::check::TextReport(result.report);
  const auto& f = result.report.findings.front();
  EXPECT_EQ(f.code, c.code);
  EXPECT_EQ(f.severity, c.severity);
  EXPECT_EQ(f.line, c.line);
  EXPECT_EQ(f.field, c.field);
  EXPECT_EQ(f.suggestion, c.suggestion);
  EXPECT_FALSE(f.message.empty());
  EXPECT_FALSE(f.fix.empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, BrokenLineTest, testing::ValuesIn(kBrokenLines), padshelf_test::CaseNamer());

// The table relies on this: only if the unchanged lines are clean can a row's finding be put down
// to the field it replaced.
TEST(CheckListTextTest, GoodListsAreClean) {
  EXPECT_TRUE(
      CheckListText(Game() + "\n" + Game(0, "", "G2"), ListKind::Games, "l", kBase).report.findings.empty());
  EXPECT_TRUE(CheckListText(Video(), ListKind::Videos, "l", kBase).report.findings.empty());
  // An empty list is no fault: the catalogue is just empty.
  EXPECT_TRUE(CheckListText("", ListKind::Games, "l", kBase).report.findings.empty());
  // Without a document address relative icons cannot be resolved, and are not reported.
  EXPECT_TRUE(CheckListText(Game(), ListKind::Games, "l", "").report.findings.empty());
}

TEST(CheckListTextTest, MessagesSayWhatTheAppDoesAndTheFix) {
  const auto comma = CheckListText(Game(2, "Neon, the Rift"), ListKind::Games, "l", kBase).report;
  // The 12 is the length of ":1:2: error:", which follows the source name in the report.
  EXPECT_EQ(padshelf::check::TextReport(comma).substr(0, comma.source.size() + 12), "l:1:2: error:");
  EXPECT_NE(comma.findings[0].message.find("\"Neon, the Rift\""), std::string::npos);
  // A copy is taken because the result it comes from is a temporary; a reference into it would
  // dangle after this statement.
  const auto accent = CheckListText(Game(6, "Accion"), ListKind::Games, "l", kBase).report.findings[0];
  EXPECT_NE(accent.message.find("listed only in \"ALL GAMES\""), std::string::npos);
  EXPECT_EQ(accent.fix, "write \"Acción\" (padshelf-check --fix does)");
  const auto rating = CheckListText(Game(8, "10") + "\n" + Game(8, "9.5", "G2"), ListKind::Games, "l", kBase)
                          .report.findings[0];
  EXPECT_NE(rating.message.find("\"10\" sorts before the smaller \"9.5\" (line 2)"), std::string::npos);
}

// The records the checker hands on are the app's: a piece with too few fields is not one, the
// first fields of a longer piece are.
TEST(CheckListTextTest, RecordsAreTheOnesTheAppBuilds) {
  const std::string text = Game() + "\nG2,short\n" + Game(0, "", "G3") + ",extra";
  const auto result = CheckListText(text, ListKind::Games, "l", kBase);
  ASSERT_EQ(result.lists.games.size(), 2u);
  EXPECT_EQ(result.lists.games[0].id, "G1");
  EXPECT_EQ(result.lists.games[1].id, "G3");
  EXPECT_EQ(result.lists.games[1].esVr, "FALSE");
  EXPECT_EQ(result.lists.gameOrigins[1].line, 3);
}

// A long list has its links checked on several threads; the findings still come in text order.
TEST(CheckListTextTest, ALongListReportsEveryBadLinkInTextOrder) {
  std::string text;
  std::vector<int> bad;
  for (int i = 1; i <= 3000; ++i) {
    // Every seventh line is broken: 7, 14 and so on up to 2996, which makes 428 bad links.
    const bool broken = i % 7 == 0;
    if (broken) bad.push_back(i);
    // The line feed goes before each line but the first, because one at the end would add a
    // trailing-separator finding.
    if (i > 1) text += '\n';
    text += Game(5, broken ? "ftp://x/" + std::to_string(i) + ".png" : "icons/a.png",
                 std::string("G").append(std::to_string(i)));
  }
  const auto report = CheckListText(text, ListKind::Games, "l", kBase).report;
  std::vector<int> lines;
  for (const auto& f : report.findings) {
    EXPECT_EQ(f.code, "link-scheme");
    EXPECT_EQ(f.field, 5);
    // The bad link holds its own line number, so a finding that pairs one line with the link of
    // another fails here.
    EXPECT_NE(f.message.find("ftp://x/" + std::to_string(f.line) + ".png"), std::string::npos);
    lines.push_back(f.line);
  }
  // Equal vectors prove both that no bad link is lost or doubled and that the order is that of the
  // text.
  EXPECT_EQ(lines, bad);
}

}  // namespace
