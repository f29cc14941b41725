// The JSON reader: filling records by exact member name, with good and bad cross-promotion texts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/JsonReader.h"
#include "support/CaseNames.h"

namespace {

using platform::JsonFields;
using platform::ReadJson;

// The shapes of the cross-promotion list: optional texts tell "missing" from "empty".
struct Game {
  std::optional<std::string> game;
  std::optional<std::string> urlIcon;
  std::string urlPlayStore;  // a plain text field reads a missing member as the empty text
  // Lets the tests compare whole vectors of records. A missing optional text is unequal to an
  // empty one, so the two cannot be confused.
  friend bool operator==(const Game&, const Game&) = default;
};

struct List {
  std::vector<Game> crossItems;
};

// Built once, on the first call, and shared by the good and bad cases. The inner fields describe
// one array element and tie a JSON name to the member it fills.
const JsonFields<List>& ListFields() {
  static const auto fields = JsonFields<List>().list("crossItems", &List::crossItems,
                                                     JsonFields<Game>()
                                                         .text("game", &Game::game)
                                                         .text("urlIcon", &Game::urlIcon)
                                                         .text("urlPlayStore", &Game::urlPlayStore));
  return fields;
}

struct GoodCase {
  const char* name;
  const char* text;
  std::vector<Game> games;
};
// GoogleTest finds this overload through the argument's type and prints the case name instead of
// the struct's raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodText : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodText, FillsTheRecords) {
  auto list = ReadJson(GetParam().text, ListFields(), "cross_promotion");
  // Must be fatal, because reading the list out of a failed result on the next line would not be
  // valid.
  ASSERT_TRUE(list) << list.error().message;
  EXPECT_EQ(list->crossItems, GetParam().games);
}

INSTANTIATE_TEST_SUITE_P(
    Json, GoodText,
    ::testing::Values(
        GoodCase{"TwoGamesInArrayOrder",
                 R"({"crossItems":[{"game":"A","urlIcon":"https://i/a.png","urlPlayStore":"https://s/a"},
                                   {"urlPlayStore":"https://s/b","game":"B","urlIcon":"https://i/b.png"}]})",
                 {{"A", "https://i/a.png", "https://s/a"}, {"B", "https://i/b.png", "https://s/b"}}},
        GoodCase{"MissingMemberLeavesNoText",
                 R"({"crossItems":[{"game":"A","urlPlayStore":"x"}]})",
                 {{"A", std::nullopt, "x"}}},
        GoodCase{"NullMemberLeavesNoText",
                 R"({"crossItems":[{"game":null,"urlIcon":""}]})",
                 {{std::nullopt, "", ""}}},
        GoodCase{
            "OtherMembersAreIgnored",
            R"({"version":3,"crossItems":[{"game":"A","Game":"wrong","extra":{"deep":[1,2]}}],"more":[]})",
            {{"A", std::nullopt, ""}}},
        GoodCase{"NamesMatchCaseIncluded", R"({"CrossItems":[{"game":"A"}]})", {}},
        GoodCase{"MissingListIsEmpty", R"({})", {}}, GoodCase{"EmptyArray", R"( {"crossItems": []} )", {}},
        GoodCase{"TextsKeepEscapesAndUnicode",
                 R"({"crossItems":[{"game":"Caf\u00e9 \"Ñ\"\n\/"}]})",
                 {{"Caf\xC3\xA9 \"\xC3\x91\"\n/", std::nullopt, ""}}},
        GoodCase{"LastDuplicateWins",
                 R"({"crossItems":[{"game":"first","game":"second"}]})",
                 {{"second", std::nullopt, ""}}}),
    padshelf_test::CaseNamer());

struct BadCase {
  const char* name;
  // Owns its text, unlike GoodCase, because the deeply nested case is put together at run time.
  std::string text;
  const char* expected;  // part of the error message
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadText : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadText, FailsWithAMessageThatSaysWhere) {
  auto list = ReadJson(GetParam().text, ListFields(), "cross_promotion");
  ASSERT_FALSE(list) << "accepted: " << GetParam().text;
  const std::string& message = list.error().message;
  // The name passed to ReadJson appears in the message, so a reader of the log can tell which text
  // was bad.
  EXPECT_TRUE(message.starts_with("json: cross_promotion: ")) << message;
  EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
}

// Paths count array elements from 0, so /crossItems/1 is the second game. In the UTF-8 case C3
// announces a two-byte character, but 28 cannot continue it. The deep nesting sits under "x", a
// member no field asks for, so the limit of 64 levels applies to ignored parts as well.
INSTANTIATE_TEST_SUITE_P(
    Json, BadText,
    ::testing::Values(
        BadCase{"Empty", "", "not valid JSON"},
        BadCase{"Truncated", R"({"crossItems":[{"game":"A")", "not valid JSON"},
        BadCase{"TrailingComma", R"({"crossItems":[],})", "not valid JSON"},
        BadCase{"Comment", "{/* c */}", "not valid JSON"}, BadCase{"Garbage", "<html>", "not valid JSON"},
        BadCase{"InvalidUtf8", "{\"crossItems\":[{\"game\":\"\xC3\x28\"}]}", "not valid JSON"},
        BadCase{"TopLevelArray", R"([{"game":"A"}])", "the top level should be an object, found an array"},
        BadCase{"TopLevelText", R"("crossItems")", "the top level should be an object, found a text"},
        BadCase{"ListIsAnObject", R"({"crossItems":{"game":"A"}})",
                "/crossItems should be an array, found an object"},
        BadCase{"ElementIsNotAnObject", R"({"crossItems":[{"game":"A"},"B"]})",
                "/crossItems/1 should be an object, found a text"},
        BadCase{"TextIsANumber", R"({"crossItems":[{"game":5}]})",
                "/crossItems/0/game should be a text, found a number"},
        BadCase{"TextIsABoolean", R"({"crossItems":[{"urlIcon":true}]})",
                "/crossItems/0/urlIcon should be a text"},
        BadCase{"NestedTooDeep",
                R"({"crossItems":[],"x":)" + std::string(10000, '[') + std::string(10000, ']') + "}",
                "nests more than 64 levels"}),
    padshelf_test::CaseNamer());

TEST(JsonReader, PointersEscapeSlashAndTilde) {
  struct Odd {
    std::string value;
  };
  // The number makes the text field fail, which puts its path into the message. A slash is written
  // ~1 and a tilde ~0, so "a/b~c" becomes a~1b~0c. The tilde has to be replaced first, or the one
  // in ~1 would be escaped again and give a~01b~0c.
  auto odd = ReadJson(R"({"a/b~c": 1})", JsonFields<Odd>().text("a/b~c", &Odd::value), "odd");
  ASSERT_FALSE(odd);
  EXPECT_NE(odd.error().message.find("/a~1b~0c should be a text"), std::string::npos) << odd.error().message;
}

}  // namespace
