// The real binary with the pad alone, headless: each screen and pop-up opens with the focus on its
// primary action and the first A presses it; B closes one level at a time and asks to leave only on
// the menu; the focus comes back to the opener; X and Start reach the search and the settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LinkRecordingRun.h"

namespace {

const std::string kMenu = "/Canvas/pantallaMenu";
const std::string kCatalogue = "/Canvas/popupAppGames";
const std::string kSettings = "/Canvas/popupSettingsMenu";
const std::string kLeave = "/Canvas/popupCortesiaSalir";
const std::string kReward = "/Canvas/popupReward";
const std::string kFilter =
    kCatalogue + "/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Filtros/FiltroGratis";

class PadFocusTest : public padshelf_test::LinkRecordingRun {
 protected:
  PadFocusTest() : LinkRecordingRun("pad-focus") {}
  // Accepts the policy in a first run, so that each case starts on the menu.
  void FirstStart() {
    auto run = Run(R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
)");
    ASSERT_EQ(run.status, 0) << run.output;
  }
  void RunFromMenu(const std::string& what, const std::string& steps) {
    SCOPED_TRACE(what);
    auto run = Run("until shown " + kMenu + " 20\nframes 2\n" + steps);
    EXPECT_EQ(run.status, 0) << run.output;
  }
};

// One row a screen: how it is reached, the focus on its first frame (after a pad press on the
// screen before), and what the first A did.
struct Primary {
  const char* screen;
  std::string reach;
  std::string focus;  // "none": nothing focused (the rewarded video's close button loses the reward)
  std::string pressed;
};

TEST_F(PadFocusTest, OnEachFreshScreenTheFirstAPressesItsPrimaryAction) {
  const std::vector<Primary> rows = {
      {"policy", "until shown /Canvas/pantallaPolitica 20\n", "", "expect hidden /Canvas/pantallaPolitica\n"},
      {"menu", "until shown " + kMenu + " 10\n", kMenu + "/MenuCatalogue",
       "frames 2\nexpect shown " + kCatalogue + "\n"},
      {"leave dialog", "key back\nexpect hidden " + kCatalogue + "\nkey back\nframes 1\n",
       kLeave + "/popupCortesiaSalirPanel/LeaveCancel",
       "frames 2\nexpect hidden " + kLeave + "\nexpect shown " + kMenu + "\n"},
      {"shop", "press " + kMenu + "/MenuTop/MenuShop\nframes 2\n", "/Canvas/popupShop/ShopPanel/ShopVideo",
       "frames 2\nexpect shown " + kReward + "\n"},
      {"reward pop-up", "", kReward + "/popupRewardPanel/RewardWatch", "until shown /AdOverlay/Rewarded 2\n"},
      {"rewarded video", "", "none", "frames 2\nexpect shown /AdOverlay/Rewarded\n"},
  };
  std::string script;
  for (const Primary& row : rows) {
    script += std::string("# ") + row.screen + "\n" + row.reach;
    if (!row.focus.empty()) script += "expect focus " + row.focus + "\n";
    script += "key a\n" + row.pressed;
  }
  auto run = Run(script);
  ASSERT_EQ(run.status, 0) << script << run.output;
}

TEST_F(PadFocusTest, BackClosesTheTopPopUpAndAsksToLeaveOnlyOnTheMenu) {
  FirstStart();
  const struct {
    const char* what;
    std::string steps;
  } rows[] = {
      {"catalogue, reward prompt",
       "press " + kMenu + "/MenuCatalogue\nwait 2\npress " + kFilter + "\nframes 2\nexpect shown " + kReward +
           "\nkey back\nexpect hidden " + kReward + "\nexpect shown " + kCatalogue +
           "\nkey back\nexpect hidden " + kCatalogue + "\nexpect hidden " + kLeave + "\n"},
      {"settings, language pop-up",
       "press " + kMenu + "/MenuTop/MenuSettings\nframes 2\npress " + kSettings +
           "/SettingsPanel/SettingsLanguage\nframes 2\nexpect shown /Canvas/popupIdiomas\n"
           "key back\nexpect hidden /Canvas/popupIdiomas\nexpect shown " +
           kSettings + "\nkey back\nexpect hidden " + kSettings + "\nexpect hidden " + kLeave + "\n"},
      {"settings, ad inspector", "press " + kMenu + "/MenuTop/MenuSettings\nframes 2\npress " + kSettings +
                                     "/SettingsPanel/SettingsInspector\nuntil shown /AdOverlay/Inspector 2\n"
                                     "key back\nexpect hidden /AdOverlay/Inspector\nexpect shown " +
                                     kSettings + "\nkey back\nexpect hidden " + kSettings +
                                     "\nexpect hidden " + kLeave + "\n"},
  };
  for (const auto& row : rows)
    RunFromMenu(row.what,
                row.steps + "# then on the menu it asks to leave\nkey back\nexpect shown " + kLeave + "\n");
}

TEST_F(PadFocusTest, TheFocusComesBackToTheOpenerAndXAndStartReachTheirButtons) {
  FirstStart();
  RunFromMenu("opener", "key down\nexpect focus " + kMenu + "/MenuVideos\nkey back\nexpect shown " + kLeave +
                            "\nkey a\nframes 1\nexpect focus " + kMenu +
                            "/MenuVideos\n"
                            "key up\nkey a\nframes 2\nexpect shown " +
                            kCatalogue +
                            "\nkey back\nframes 1\n"
                            "expect focus " +
                            kMenu + "/MenuCatalogue\n");
  RunFromMenu("start and x", "key start\nframes 1\nexpect shown " + kSettings +
                                 "\nkey start\nframes 1\nexpect hidden " + kSettings + "\nexpect focus " +
                                 kMenu +
                                 "/MenuCatalogue\nkey a\nwait 2\nkey x\nframes 1\n"
                                 "expect shown " +
                                 kCatalogue + "/SearchKeyboard\n");
}

TEST_F(PadFocusTest, MovesFollowWhatTheEyeSees) {
  FirstStart();
  RunFromMenu("menu and shop",
              "key down\nkey down\nexpect focus " + kMenu +
                  "/MenuMoreGames\n"
                  "# Down into the row of round buttons enters it at its start, not on Share.\n"
                  "key down\nexpect focus " +
                  kMenu +
                  "/MenuLanguage/MenuLanguageButton\n"
                  "press " +
                  kMenu +
                  "/MenuTop/MenuShop\nframes 2\nkey up\n"
                  "expect focus /Canvas/popupShop/ShopPanel/ShopClose\n"
                  "# Down from the close button reaches the video first.\n"
                  "key down\nexpect focus /Canvas/popupShop/ShopPanel/ShopVideo\n");
}

TEST_F(PadFocusTest, StartDoesNothingBeforeTheMenu) {
  auto run = Run(R"(
until shown /Canvas/pantallaPolitica 20
key start
frames 2
expect hidden /Canvas/popupSettingsMenu
expect shown /Canvas/pantallaPolitica
)");
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
