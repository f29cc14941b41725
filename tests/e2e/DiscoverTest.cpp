// The real binary's favourites and recently opened lists driven by the gamepad alone: Y marks the
// focused entry, A opens its store page, and the Favourites and Recently opened views list it after
// a restart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/LinkRecordingRun.h"

namespace {

constexpr const char* kPopup = "/Canvas/popupAppGames";

class DiscoverTest : public padshelf_test::LinkRecordingRun {
 protected:
  DiscoverTest() : LinkRecordingRun("discover") {}
};

TEST_F(DiscoverTest, ThePadMarksAndOpensAnEntryThatTheViewsListAfterARestart) {
  const std::string titles = std::string(kPopup) + "/popupAppGamesHeader/DiscoverTitles";
  auto run =
      Run(std::string(kFirstStartToCatalogue) +
          R"(# The catalogue opens on its first entry (A-Z: Ace Court Tennis); Y marks it at the first touch.
key y
frames 2
expect pref padshelf.favourites G034
key a
wait 1
expect pref padshelf.recent G034
)");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(Opened(), testing::HasSubstr("com.padshelfsample.acecourttennis"));

  auto later = Run(std::string(kLaterStartToCatalogue) + R"(press )" + std::string(kPopup) +
                   R"(/popupAppGamesContent/Vistas/VistaFavoritos
wait 2
expect count AppGame 1
expect order AppGame.game_name "Ace Court Tennis"
expect shown )" + titles +
                   R"(/Favourites
press )" + std::string(kPopup) +
                   R"(/popupAppGamesContent/Vistas/VistaRecientes
wait 2
expect count AppGame 1
expect shown )" + titles +
                   R"(/Recent
expect hidden )" + titles +
                   R"(/Favourites
)");
  ASSERT_EQ(later.status, 0) << later.output;
}

}  // namespace
