// The real binary's catalogue search and jump by letter, driven by the gamepad alone: the on-screen
// keyboard's keys reached with the d-pad and pressed with A, a layout switch for an accented letter,
// the back key closing the keyboard and then the pop-up, and the shoulders stepping by letter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/LinkRecordingRun.h"

namespace {

// Each test builds one script for the app by splicing object paths into raw string literals, and
// the fixture's run plays it from a first start through to the open catalogue. Checks sit inside
// the script, so the C++ side looks only at the exit status and prints the output when it isn't
// zero. The steps of a script depend on each other: every key press moves on from the focus or
// letter that the one before it left.
constexpr const char* kPopup = "/Canvas/popupAppGames";

class SearchTest : public padshelf_test::LinkRecordingRun {
 protected:
  SearchTest() : LinkRecordingRun("search") {}
};

TEST_F(SearchTest, ThePadTypesOnTheKeyboardAndTheBackKeyClosesIt) {
  // A std::string, because the + that joins it to the literals needs one.
  const std::string p = kPopup;
  const std::string bar = p + "/popupAppGamesHeader/SearchBar";
  // Each path is glued to the literal after it with no space, and the newline that follows ends
  // the command. Both queries match inside a name: "N" leaves 22 of 45, and "NÉ" leaves 3, among
  // them "Hyperlane GP" and "Skyline Commando", so case and accent don't count.
  auto run = Run(std::string(kFirstStartToCatalogue) + R"(expect count AppGame 45
press )" + p + R"(/popupAppGamesHeader/SearchButton
frames 2
expect shown )" + p +
                 R"(/SearchKeyboard
expect text )" + bar +
                 R"(/Hint "Type a name"
# The focus waits on the first key and the first touch of the pad moves it: Z is three rows down, N five
# keys on.
key down
key down
key down
key right
key right
key right
key right
key right
key a
expect text )" + bar +
                 R"(/Query "N"
expect text )" + bar +
                 R"(/Count "22 / 45"
# Down to the layout key, to the accented letters, up to their first row, to its start and along to É.
key down
key left
key left
key a
key up
key up
key up
key up
key up
key left
key left
key right
key right
key right
key right
key right
key right
key right
key right
key right
key a
expect text )" + bar +
                 R"(/Query "NÉ"
expect text )" + bar +
                 R"(/Count "3 / 45"
expect count AppGame 3
expect order AppGame.game_name "Hyperlane GP" "Neon Rift Runner" "Skyline Commando"
# Back closes the keyboard and keeps the search; the next back closes the pop-up.
key back
frames 2
expect hidden )" +
                 p + R"(/SearchKeyboard
expect shown )" + p +
                 R"(
expect shown )" + bar +
                 R"(
expect count AppGame 3
key back
frames 2
expect hidden )" +
                 p + R"(
)");
  ASSERT_EQ(run.status, 0) << run.output;
}

TEST_F(SearchTest, ShouldersJumpByLetterInTheNameOrderAndClearingRestores) {
  const std::string p = kPopup;
  const std::string letter = p + "/popupAppGamesContent/Search/LetterBadge";
  // One step shows "B", two more "D" and one back "C"; after a second without a press the badge is
  // gone.
  auto run = Run(std::string(kFirstStartToCatalogue) + R"(key rb
expect shown )" + letter +
                 R"(
expect text )" + letter +
                 R"(/Letter "B"
key rb
key rb
expect text )" + letter +
                 R"(/Letter "D"
key lb
expect text )" + letter +
                 R"(/Letter "C"
wait 1
expect hidden )" +
                 letter + R"(
# Sorted by age rating the shoulders page the list instead.
press )" + p + R"(/popupAppGamesContent/Ordenes/OrdenPorPegiMenosMas
wait 2
key rb
expect hidden )" +
                 letter + R"(
# A typed query, then the bar's clear button: the whole view again.
press )" + p + R"(/popupAppGamesHeader/SearchButton
frames 2
type "tower"
frames 1
expect count AppGame 1
key back
frames 2
press )" + p + R"(/popupAppGamesHeader/SearchBar/Clear
frames 2
expect count AppGame 45
expect hidden )" +
                 p + R"(/popupAppGamesHeader/SearchBar
)");
  ASSERT_EQ(run.status, 0) << run.output;
}

}  // namespace
