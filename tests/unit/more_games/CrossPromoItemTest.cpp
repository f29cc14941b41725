// The cross-promotion reader: the format's rules, and wrong shapes giving the games that could be read
// with a clear account of the rest.
#include "more_games/CrossPromoItem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using padshelf::ReadCrossPromo;
using testing::HasSubstr;

// Reads a document that is expected to succeed and gives back the game names. The expectation does
// not stop the test: a failed read reports its message and yields an empty list, which the
// caller's comparison then sees.
std::vector<std::string> Games(const std::string& text) {
  auto read = ReadCrossPromo(text);
  EXPECT_TRUE(read) << (read ? "" : read.error().message);
  std::vector<std::string> games;
  if (read)
    for (const auto& item : read->crossItems) games.push_back(item.game);
  return games;
}

TEST(CrossPromoItemTest, ReadsGamesInArrayOrderByExactMemberNames) {
  // The members stand in another order than the fields, and extra and other are unknown names.
  // Neither may matter: the problems text has to stay empty.
  auto read = ReadCrossPromo(
      R"({"crossItems":[{"urlPlayStore":"https://s/1","game":"One","urlIcon":"i/1.png","extra":[1]},)"
      R"({"game":"Two"}],"other":true})");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->crossItems.size(), 2u);
  EXPECT_EQ(read->crossItems[0].game, "One");
  EXPECT_EQ(read->crossItems[0].urlIcon, "i/1.png");
  EXPECT_EQ(read->crossItems[0].urlPlayStore, "https://s/1");
  EXPECT_EQ(read->crossItems[1].urlIcon, "");  // a missing member leaves its field without text
  EXPECT_EQ(read->problems, "");
}

TEST(CrossPromoItemTest, FormatRules) {
  // A list that is absent, null or empty means no games. An element whose member differs in case
  // is still a game, but one with an empty name, hence the single empty string in the last row.
  const struct {
    const char* text;
    std::vector<std::string> games;
  } cases[] = {
      {R"({"CrossItems":[{"game":"A"}]})", {}},  // the name differs in case: ignored
      {R"({})", {}},
      {R"({"crossItems":[]})", {}},
      {R"({"crossItems":null})", {}},
      {R"({"crossItems":[{"Game":"A"}]})", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Games(c.text), c.games) << c.text;
}

TEST(CrossPromoItemTest, WrongShapesKeepWhatCanBeReadAndSayWhatWasSkipped) {
  // The damage stays as small as possible: a wrong list gives no games, a wrong element is left
  // out between its neighbours, and a wrong member leaves its field empty while the game stays.
  // The paths count from 0, so /crossItems/1 is the 7.
  const struct {
    const char* text;
    std::vector<std::string> games;
    const char* problem;
  } cases[] = {
      {R"({"crossItems":{"game":"A"}})", {}, "/crossItems should be an array, found an object"},
      {R"({"crossItems":[{"game":"A"},7,{"game":"B"}]})",
       {"A", "B"},
       "/crossItems/1 should be an object, found a number"},
      {R"({"crossItems":[{"game":5,"urlIcon":"x"}]})",
       {""},
       "/crossItems/0/game should be a text, found a number"},
  };
  for (const auto& c : cases) {
    auto read = ReadCrossPromo(c.text);
    // Wrong shapes are no errors: the read succeeds and the account is in problems.
    ASSERT_TRUE(read) << c.text;
    std::vector<std::string> games;
    for (const auto& item : read->crossItems) games.push_back(item.game);
    EXPECT_EQ(games, c.games) << c.text;
    EXPECT_THAT(read->problems, HasSubstr(c.problem)) << c.text;
  }
}

TEST(CrossPromoItemTest, TextsThatCannotBeReadAreErrorsNamingTheCause) {
  // Here nothing can be kept, so the read itself fails. The hundred nested arrays are balanced and
  // valid JSON; it is their depth that is refused, before the wrong top level is named.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {R"({"crossItems": [)", "not valid JSON"},
      {"", "not valid JSON"},
      {R"(["game"])", "the top level should be an object, found an array"},
      {std::string(100, '[') + std::string(100, ']'), "nests more than"},
  };
  for (const auto& c : cases) {
    auto read = ReadCrossPromo(c.text);
    ASSERT_FALSE(read) << c.text;
    EXPECT_THAT(read.error().message, HasSubstr(c.error));
    // The text names the document as well as the cause, so a log line can be understood alone.
    EXPECT_THAT(read.error().message, HasSubstr("cross_promotion"));
  }
  // The stray bracket stands after the line break, so the position must be counted in lines.
  EXPECT_THAT(ReadCrossPromo("{\n\"crossItems\": [}").error().message, HasSubstr("line 2"));
}

TEST(CrossPromoItemTest, AHundredThousandGamesAreRead) {
  std::string text = R"({"crossItems":[)";
  for (int i = 0; i < 100000; ++i)
    text += std::string(i ? "," : "") + R"({"game":"G)" + std::to_string(i) + R"("})";
  text += "]}";
  auto read = ReadCrossPromo(text);
  ASSERT_TRUE(read);
  // The count and the last name together show that nothing was cut off or moved at this size.
  ASSERT_EQ(read->crossItems.size(), 100000u);
  EXPECT_EQ(read->crossItems.back().game, "G99999");
}

TEST(CrossPromoItemTest, ManyBadElementsAreSummarisedNotListed) {
  std::string text = R"({"crossItems":[)";
  // Fifty numbers where objects should be: five are spelled out and the remaining 45 are only
  // counted, which keeps the message short however long the list is.
  for (int i = 0; i < 50; ++i) text += std::string(i ? "," : "") + "1";
  text += "]}";
  auto read = ReadCrossPromo(text);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->crossItems.empty());
  EXPECT_THAT(read->problems, HasSubstr("and 45 more"));
}

}  // namespace
