// The real binary with the pad alone, headless: each screen and pop-up opens with the focus on its
// primary action and the first A presses it; B closes one level at a time and asks to leave only on
// the menu (these two in both layouts); the focus comes back to the opener and to the entry last
// opened; moves follow the rows on screen; X and Start reach the search and the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/LinkRecordingRun.h"

namespace {

const std::string kMenu = "/Canvas/pantallaMenu";
const std::string kCatalogue = "/Canvas/popupAppGames";
const std::string kList = kCatalogue + "/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo";
const std::string kSettings = "/Canvas/popupSettingsMenu";
const std::string kLanguages = "/Canvas/popupIdiomas";
const std::string kLeave = "/Canvas/popupCortesiaSalir";
const std::string kReward = "/Canvas/popupReward";
const std::string kShop = "/Canvas/popupShop/ShopPanel";
const std::string kInspector = "/AdOverlay/Inspector";

// The portrait and a landscape layout.
const char* const kSizes[] = {"540x960", "1280x800"};

// Script lines, one command each.
std::string Script(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

class PadFocusTest : public padshelf_test::LinkRecordingRun {
 protected:
  PadFocusTest() : LinkRecordingRun("pad-focus") {}
  // Runs in the layout chosen by `size_`.
  padshelf_test::RunResult Run(const std::string& script) {
    return LinkRecordingRun::Run(script, {"--size", size_});
  }
  // A first start again, in a fresh data folder.
  void Fresh(const char* size) {
    size_ = size;
    std::filesystem::remove_all(dir_ / "data");
  }
  std::string size_ = "540x960";
  // Accepts the policy in a first run, so that each case starts on the menu.
  void FirstStart() {
    auto run = Run(Script({"until shown /Canvas/pantallaPolitica 20",
                           "press /Canvas/pantallaPolitica/PolicyAccept", "until shown " + kMenu + " 10"}));
    ASSERT_EQ(run.status, 0) << run.output;
  }
  void RunFromMenu(const std::string& what, const std::string& steps) {
    SCOPED_TRACE(what);
    auto run = Run(Script({"until shown " + kMenu + " 20", "frames 2"}) + steps);
    EXPECT_EQ(run.status, 0) << run.output;
  }
};

// One row a screen: how it is reached, the focus on its first frame (after a pad press on the
// screen before; the first screen has none before it), and what the first A did.
struct Primary {
  const char* screen;
  std::string reach;
  std::string focus;  // "none": nothing focused (the rewarded video's close button loses the reward)
  std::string pressed;
};

TEST_F(PadFocusTest, OnEachFreshScreenTheFirstAPressesItsPrimaryAction) {
  const std::vector<Primary> rows = {
      {"consent", Script({"frames 3", "expect shown /AdOverlay/Consent"}), "",
       Script({"frames 2", "expect hidden /AdOverlay/Consent", "expect log \"consent updated: Obtained\""})},
      {"policy", Script({"until shown /Canvas/pantallaPolitica 20"}), "/Canvas/pantallaPolitica/PolicyAccept",
       Script({"expect hidden /Canvas/pantallaPolitica"})},
      {"menu", Script({"until shown " + kMenu + " 10"}), kMenu + "/MenuCatalogue",
       Script({"frames 2", "expect shown " + kCatalogue})},
      {"catalogue", Script({"wait 2"}), kList + "/Vista/Juegos/EntradaCatalogo",
       Script({"wait 1", "expect log \"device: opening https://play.google.com/store/apps/details?id=\""})},
      {"leave dialog", Script({"key back", "expect hidden " + kCatalogue, "key back", "frames 1"}),
       kLeave + "/popupCortesiaSalirPanel/LeaveCancel",
       Script({"frames 2", "expect hidden " + kLeave, "expect shown " + kMenu})},
      {"shop", Script({"press " + kMenu + "/MenuTop/MenuShop", "frames 2"}), kShop + "/ShopVideo",
       Script({"frames 2", "expect shown " + kReward})},
      {"reward pop-up", "", kReward + "/popupRewardPanel/RewardWatch",
       Script({"until shown /AdOverlay/Rewarded 2"})},
      {"rewarded video", "", "none", Script({"frames 2", "expect shown /AdOverlay/Rewarded"})},
  };
  std::string script;
  for (const Primary& row : rows) {
    script += std::string("# ") + row.screen + "\n" + row.reach;
    if (!row.focus.empty()) script += "expect focus " + row.focus + "\n";
    script += "key a\n" + row.pressed;
  }
  for (const char* size : kSizes) {
    SCOPED_TRACE(size);
    Fresh(size);
    auto run = Run(script);
    EXPECT_EQ(run.status, 0) << script << run.output;
  }
}

TEST_F(PadFocusTest, BackClosesTheTopPopUpAndAsksToLeaveOnlyOnTheMenu) {
  const struct {
    const char* what;
    std::string steps;
  } rows[] = {
      {"catalogue", Script({"key a", "wait 2", "expect shown " + kCatalogue, "key back",
                            "expect hidden " + kCatalogue, "expect hidden " + kLeave})},
      {"catalogue, reward prompt",
       Script({"press " + kMenu + "/MenuCatalogue", "wait 2", "press " + kList + "/Filtros/FiltroGratis",
               "frames 2", "expect shown " + kReward, "key back", "expect hidden " + kReward,
               "expect shown " + kCatalogue, "key back", "expect hidden " + kCatalogue,
               "expect hidden " + kLeave})},
      {"settings, language pop-up",
       Script({"press " + kMenu + "/MenuTop/MenuSettings", "frames 2",
               "press " + kSettings + "/SettingsPanel/SettingsLanguage", "frames 2",
               "expect shown " + kLanguages, "key back", "expect hidden " + kLanguages,
               "expect shown " + kSettings, "key back", "expect hidden " + kSettings,
               "expect hidden " + kLeave})},
      {"settings, ad inspector",
       Script({"press " + kMenu + "/MenuTop/MenuSettings", "frames 2",
               "press " + kSettings + "/SettingsPanel/SettingsInspector", "until shown " + kInspector + " 2",
               "key back", "expect hidden " + kInspector, "expect shown " + kSettings, "key back",
               "expect hidden " + kSettings, "expect hidden " + kLeave})},
  };
  for (const char* size : kSizes) {
    SCOPED_TRACE(size);
    Fresh(size);
    FirstStart();
    for (const auto& row : rows)
      RunFromMenu(row.what, row.steps + Script({"# then, on the menu, it asks to leave", "key back",
                                                "expect shown " + kLeave}));
  }
}

TEST_F(PadFocusTest, TheFocusComesBackToTheOpenerAndToTheEntryLastOpened) {
  FirstStart();
  RunFromMenu("opener",
              Script({"key down", "expect focus " + kMenu + "/MenuVideos", "key back",
                      "expect shown " + kLeave, "key a", "frames 1", "expect focus " + kMenu + "/MenuVideos",
                      "key up", "key a", "frames 2", "expect shown " + kCatalogue, "key back", "frames 1",
                      "expect focus " + kMenu + "/MenuCatalogue"}));
  // Down from the first entry, where the catalogue opens, to the third; opened, the catalogue
  // closed and opened again, the focus is back on it.
  const std::string downs = "key down\nkey down\n";
  const std::string entry = kList + "/Vista/Juegos/EntradaCatalogo[2]";
  RunFromMenu("the entry last opened",
              Script({"key a", "wait 2"}) + downs +
                  Script({"expect focus " + entry, "key a", "wait 1", "key back", "frames 1",
                          "expect hidden " + kCatalogue, "key a", "wait 2", "expect focus " + entry}));
}

TEST_F(PadFocusTest, StartOpensAndClosesTheSettingsAndXOpensTheSearch) {
  FirstStart();
  RunFromMenu("start and x",
              Script({"key start", "frames 1", "expect shown " + kSettings, "key start", "frames 1",
                      "expect hidden " + kSettings, "expect focus " + kMenu + "/MenuCatalogue", "key a",
                      "wait 2", "key x", "frames 1", "expect shown " + kCatalogue + "/SearchKeyboard"}));
  RunFromMenu("the keyboard's f10 and f3",
              Script({"key f10", "frames 1", "expect shown " + kSettings, "key f10", "frames 1",
                      "expect hidden " + kSettings, "key a", "wait 2", "key f3", "frames 1",
                      "expect shown " + kCatalogue + "/SearchKeyboard"}));
}

TEST_F(PadFocusTest, StartDoesNothingBeforeTheMenu) {
  auto run = Run(Script({"until shown /Canvas/pantallaPolitica 20", "key start", "frames 2",
                         "expect hidden " + kSettings, "expect shown /Canvas/pantallaPolitica"}));
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(PadFocusTest, MovesFollowWhatTheEyeSees) {
  FirstStart();
  RunFromMenu(
      "menu and shop",
      Script({"key down", "key down", "expect focus " + kMenu + "/MenuMoreGames",
              "# Down into the row of round buttons enters it at its start, not on Share.", "key down",
              "expect focus " + kMenu + "/MenuLanguage/MenuLanguageButton",
              "press " + kMenu + "/MenuTop/MenuShop", "frames 2", "key up",
              "expect focus " + kShop + "/ShopClose", "# Down from the close button reaches the video first.",
              "key down", "expect focus " + kShop + "/ShopVideo"}));
}

}  // namespace
