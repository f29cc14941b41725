// The real scene's pop-ups wired to the shell: the music and sound switches of the settings, joker
// redemption in the shop, the language pop-up and the list pop-ups of the menu.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/SceneHarness.h"

namespace {

// Drives the pop-ups by pressing object paths after a launch to the menu, then reads the outcome
// from what is shown, from the stored preferences and from component fields such as a volume or a
// label's text. The fixture owns the harness, and gtest builds a new fixture for each test, so
// stored values do not leak from one test to the next. Inside a test they do carry over, which the
// shop test relies on when it launches twice. Steps that later lines depend on are asserted,
// results are only expected.
const char* const kSettings = "/Canvas/popupSettingsMenu";
const char* const kPanel = "/Canvas/popupSettingsMenu/SettingsPanel";

class PopupsSceneTest : public ::testing::Test {
 protected:
  // A failed ASSERT returns from this helper alone; the calling test runs on, with the failure
  // recorded.
  void OpenSettings() {
    ASSERT_TRUE(h.Press("/Canvas/pantallaMenu/MenuTop/MenuSettings"));
    ASSERT_TRUE(h.Shown(kSettings));
  }
  // The path must name an object that carries an AudioSource, because the result is dereferenced
  // at once.
  float Volume(const char* source) { return h.Get<engine::AudioSource>(source)->volume; }

  padshelf_test::SceneHarness h;
};

TEST_F(PopupsSceneTest, MusicAndSoundSwitchesShowTheirLookAndMuteTheirSource) {
  h.LaunchToMenu();
  OpenSettings();
  const std::string music = std::string(kPanel) + "/SettingsMusic";
  const std::string sound = std::string(kPanel) + "/SettingsSound";
  EXPECT_TRUE(h.Shown(music + "/MusicOn"));
  EXPECT_FALSE(h.Shown(music + "/MusicOff"));
  EXPECT_TRUE(h.Shown(sound + "/SoundOn"));
  EXPECT_FALSE(h.Shown(sound + "/SoundOff"));

  // Both switches are pressed before a frame runs, so the checks below also show that neither
  // press undoes the other.
  ASSERT_TRUE(h.Press(music));
  ASSERT_TRUE(h.Press(sound));
  h.Frames(2);
  EXPECT_EQ(h.prefs.GetInt("MUSIC"), 0);
  EXPECT_EQ(h.prefs.GetInt("SOUND"), 0);
  EXPECT_TRUE(h.Shown(music + "/MusicOff"));
  EXPECT_FALSE(h.Shown(music + "/MusicOn"));
  EXPECT_TRUE(h.Shown(sound + "/SoundOff"));
  EXPECT_FALSE(h.Shown(sound + "/SoundOn"));
  // An exact zero is expected: after two frames no remainder of a fade may be left.
  EXPECT_EQ(Volume("/Audio/MusicSource"), 0);
  EXPECT_EQ(Volume("/Audio/SoundSource"), 0);

  ASSERT_TRUE(h.Press(music));
  h.Frames(2);
  // The preference goes back to 1 while the volume goes back to 0.3, so the stored number is a
  // switch and not a level.
  EXPECT_EQ(h.prefs.GetInt("MUSIC"), 1);
  EXPECT_TRUE(h.Shown(music + "/MusicOn"));
  EXPECT_FLOAT_EQ(Volume("/Audio/MusicSource"), 0.3f) << "the menu piece's own level";

  ASSERT_TRUE(h.Press(std::string(kPanel) + "/SettingsClose"));
  EXPECT_FALSE(h.Shown(kSettings));
}

TEST_F(PopupsSceneTest, ShopRedeemsAJokerAtItsPriceAndNotOneCoinBelow) {
  // The price is 50 and the player holds 3 jokers. With 50 coins the balance drops to 50 - 50 = 0
  // and the jokers rise to 4; with 49 the purchase is refused and both numbers stay.
  const struct {
    int balance;
    int balanceAfter;
    int jokersAfter;
  } cases[] = {{50, 0, 4}, {49, 49, 3}};
  for (const auto& c : cases) {
    // Written before the launch so that the scene starts from them. The second round also
    // overwrites the 0 coins and 4 jokers left by the first.
    h.prefs.SetInt("MONEDAS", c.balance);
    h.prefs.SetInt("COMTIEMPO", 3);
    h.LaunchToMenu({{"precioCompodinTiempo", "50"}});
    ASSERT_TRUE(h.Press("/Canvas/pantallaMenu/MenuTop/MenuShop"));
    h.Frames(1);
    EXPECT_TRUE(h.Shown("/Canvas/popupShop/ShopPanel/ShopInfo/ShopInfoCoins"));
    EXPECT_FALSE(h.Shown("/Canvas/popupShop/ShopPanel/ShopInfo/ShopInfoNoCoins"));
    ASSERT_TRUE(h.Press("/Canvas/popupShop/ShopPanel/JokerTime/JokerTimeRedeem"));
    EXPECT_EQ(h.prefs.GetInt("MONEDAS"), c.balanceAfter) << c.balance;
    EXPECT_EQ(h.prefs.GetInt("COMTIEMPO"), c.jokersAfter) << c.balance;
    // An unchanged balance means a refusal: 49 == 49 is true, 0 == 50 is false. This holds only
    // while the price is not zero.
    const bool failed = c.balanceAfter == c.balance;
    EXPECT_EQ(h.Shown("/Canvas/popupShop/ShopPanel/ShopInfo/ShopInfoNoCoins"), failed);
    h.Wait(0.6f);  // the failure sound's length
    EXPECT_TRUE(h.Shown("/Canvas/popupShop/ShopPanel/ShopInfo/ShopInfoCoins"));
    EXPECT_FALSE(h.Shown("/Canvas/popupShop/ShopPanel/ShopInfo/ShopInfoNoCoins"));
  }
}

TEST_F(PopupsSceneTest, LanguageButtonsStoreTheLanguageAndMoveTheTick) {
  h.LaunchToMenu();
  // The menu's language button shows the stored language's flag and its name in its own words, as
  // the language pop-up's button does; the store keeps the English name.
  const std::string menuButton = "/Canvas/pantallaMenu/MenuLanguage/";
  // Joins the flag's sprite name and the caption, for example "Japanese/日本語". A missing flag,
  // sprite or caption leaves its half empty, so the comparison fails instead of the test crashing.
  const auto shownLanguage = [&] {
    auto* flag = h.Get<engine::Image>(menuButton + "MenuLanguageButton/Flag");
    auto* name = h.Get<engine::Text>(menuButton + "MenuLanguageCaption");
    return (flag && flag->sprite ? flag->sprite->name : "") + "/" + (name ? name->text : "");
  };
  EXPECT_EQ(shownLanguage(), "English/English");
  ASSERT_TRUE(h.Press("/Canvas/pantallaMenu/MenuLanguage/MenuLanguageButton"));
  ASSERT_TRUE(h.Shown("/Canvas/popupIdiomas"));
  h.Frames(2);
  const std::string grid = "/Canvas/popupIdiomas/IdiomasPanel/IdiomasGrid/";
  EXPECT_TRUE(h.Shown(grid + "IdiomaEnglish/IdiomaEnglishTick"));
  ASSERT_TRUE(h.Press(grid + "IdiomaJapanese"));
  h.Frames(2);
  EXPECT_EQ(h.prefs.GetString("IDIOMA"), "Japanese");
  EXPECT_TRUE(h.Shown(grid + "IdiomaJapanese/IdiomaJapaneseTick"));
  // The old tick is read too, since a new tick alone would not prove that it moved.
  EXPECT_FALSE(h.Shown(grid + "IdiomaEnglish/IdiomaEnglishTick"));
  EXPECT_EQ(shownLanguage(), "Japanese/日本語");
  auto* buttonName = h.Get<engine::Text>(grid + "IdiomaJapanese/IdiomaJapaneseLabel");
  ASSERT_NE(buttonName, nullptr);
  EXPECT_EQ(buttonName->text, "日本語");
  ASSERT_TRUE(h.Press("/Canvas/popupIdiomas/IdiomasPanel/IdiomasClose"));
  EXPECT_FALSE(h.Shown("/Canvas/popupIdiomas"));
}

TEST_F(PopupsSceneTest, MenuOpensAndClosesEachListPopup) {
  h.LaunchToMenu();
  // The bare pop-up name also builds the path of its back button: popupAppGames gives
  // popupAppGames/popupAppGamesHeader/popupAppGamesBack. Header and button names must keep this
  // pattern.
  const struct {
    const char* button;
    const char* popup;
  } cases[] = {{"/Canvas/pantallaMenu/MenuCatalogue", "popupAppGames"},
               {"/Canvas/pantallaMenu/MenuVideos", "popupListaVideos"},
               {"/Canvas/pantallaMenu/MenuMoreGames", "popupMoreGames"}};
  for (const auto& c : cases) {
    const std::string popup = std::string("/Canvas/") + c.popup;
    ASSERT_TRUE(h.Press(c.button)) << c.button;
    EXPECT_TRUE(h.Shown(popup)) << c.popup;
    ASSERT_TRUE(h.Press(popup + "/" + c.popup + "Header/" + c.popup + "Back"));
    EXPECT_FALSE(h.Shown(popup)) << c.popup;
  }
}

}  // namespace
