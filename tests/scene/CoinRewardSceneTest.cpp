// Coin rewards on the real scene: each reward operation's balance in memory and in the store, the
// coins-gained pop-up, the shop video's balance stored at once and again 0.6 s later, credits that stop at
// the 32-bit limits, and the shop's amount label.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "ads/TiendaMonedas.h"
#include "engine/ui/Text.h"
#include "shell/IniciandoApp.h"
#include "support/SceneHarness.h"

namespace {

using padshelf::IniciandoApp;
using padshelf::TiendaMonedas;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
const char* const kShop = "/Canvas/popupShop";
const char* const kCoins = "/Canvas/popupRecompensaMonedas";
const char* const kCoinsAmount = "/Canvas/popupRecompensaMonedas/popupRecompensaMonedasPanel/CoinsAmount";
const char* const kShopAmount = "/Canvas/popupShop/ShopPanel/ShopVideo/ShopVideoAmount";

class CoinRewardSceneTest : public ::testing::Test {
 protected:
  // Fixes the four reward amounts so that the expected balances below don't depend on the values
  // in the scene. If the ASSERT fails, googletest skips the test body, so the tests can use shell
  // and tienda without a check.
  void SetUp() override {
    video_ = h.LaunchToMenu();
    shell = IniciandoApp::instance();
    tienda = TiendaMonedas::instance();
    ASSERT_TRUE(shell && tienda);
    shell->valorMonedasRewardShop = 200;
    shell->valorComodinVer = 50;
    shell->valorComodinQuitarUno = 80;
    shell->valorComodinTiempo = 40;
  }
  // Balance in memory and in the store before an operation.
  void Balances(int memory, int stored) {
    // Giving the two balances different values shows which one an operation starts from: with 999
    // in memory and 300 stored, a result of 500 can only come from the stored one.
    shell->numeroMonedas = memory;
    h.prefs.SetInt("MONEDAS", stored);
  }
  // The default of -1 keeps a key that was never written apart from a stored balance of 0.
  int Stored() { return h.prefs.GetInt("MONEDAS", -1); }
  // A missing label gives a text that matches no expected amount, so the comparison fails with a
  // readable message instead of dereferencing null.
  std::string Text(const char* path) {
    auto* text = h.Get<engine::Text>(path);
    return text ? text->text : "<no label>";
  }

  padshelf_test::SceneHarness h;
  IniciandoApp* shell = nullptr;
  TiendaMonedas* tienda = nullptr;
  std::shared_ptr<platform::doubles::FakeRewardedAd> video_;  // the loaded video
};

struct Case {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing; the shop
  // object comes in as the argument.
  void (*run)(TiendaMonedas&);
  int memory, stored;
  int expectedMemory, expectedStored;  // the stored balance right after the call
  bool popup;
};

// RealizaCompra(70) works from memory: 300 + 70 = 370, and the stored 10 is overwritten. The joker
// rewards work from the store: 120 + 50 = 170, 120 + 80 = 200 and 120 + 40 = 160. At the limits
// the sum stops instead of wrapping, as in kMax - 5 + 200 giving kMax, or -1 + kMin giving kMin.
TEST_F(CoinRewardSceneTest, EachOperationCreditsTheBalanceInMemoryAndInTheStore) {
  const Case cases[] = {
      {"RecompensaVideoShop", [](TiendaMonedas& t) { t.RecompensaVideoShop(); }, 300, 300, 500, 500, true},
      // The memory balance is credited, and the pop-up shows the shop's amount, not the credit.
      {"RealizaCompra 70", [](TiendaMonedas& t) { t.RealizaCompra(70); }, 300, 10, 370, 370, true},
      // From the stored balance, and stored at once.
      {"VideoRewardShop", [](TiendaMonedas& t) { t.VideoRewardShop(); }, 999, 300, 500, 500, true},
      {"RewardVideoVer", [](TiendaMonedas& t) { t.RewardVideoVer(); }, 999, 120, 170, 170, false},
      {"RewardVideoQuitar", [](TiendaMonedas& t) { t.RewardVideoQuitar(); }, 999, 120, 200, 200, false},
      {"RewardVideoTiempo", [](TiendaMonedas& t) { t.RewardVideoTiempo(); }, 999, 120, 160, 160, false},
      // Credits stop at the 32-bit limits in every operation.
      {"RecompensaVideoShop at the top", [](TiendaMonedas& t) { t.RecompensaVideoShop(); }, kMax - 5, 0, kMax,
       kMax, true},
      {"RealizaCompra at the top", [](TiendaMonedas& t) { t.RealizaCompra(kMax); }, 1, 0, kMax, kMax, true},
      {"RealizaCompra at the bottom", [](TiendaMonedas& t) { t.RealizaCompra(kMin); }, -1, 0, kMin, kMin,
       true},
      {"VideoRewardShop at the top", [](TiendaMonedas& t) { t.VideoRewardShop(); }, 0, kMax - 1, kMax, kMax,
       true},
      {"RewardVideoVer at the top", [](TiendaMonedas& t) { t.RewardVideoVer(); }, 0, kMax, kMax, kMax, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one scene, so each starts with the coins pop-up closed and the shop open.
    // The label is set to "+0" because a "+200" left by the case before would hide a missing
    // update.
    shell->PopupCierra(shell->popupRecompensaMonedas);
    shell->PopupAbre(shell->popupShop);
    h.Get<engine::Text>(kCoinsAmount)->SetText("+0");
    Balances(c.memory, c.stored);
    c.run(*tienda);
    EXPECT_EQ(shell->numeroMonedas, c.expectedMemory);
    EXPECT_EQ(Stored(), c.expectedStored);
    EXPECT_EQ(h.Shown(kCoins), c.popup);
    // The coins pop-up takes the shop's place, so exactly one of the two is shown after each
    // operation.
    EXPECT_EQ(h.Shown(kShop), !c.popup);
    EXPECT_EQ(Text(kCoinsAmount), c.popup ? "+200" : "+0");
    // Waiting past the 0.6 s also lets a pending store run before the next case sets its balances;
    // otherwise it could write over them.
    h.Wait(0.7f);
    EXPECT_EQ(Stored(), c.expectedMemory) << "after the delay the store holds the balance";
  }
}

// 300 + 200 = 500 is stored at once. The later store reads memory when it runs, so the 50 spent
// meanwhile are not given back: 450 is written, not the 500 of the moment of the credit. The frame
// counts assume 30 frames a second: 17 / 30 = 0.567 and 19 / 30 = 0.633.
TEST_F(CoinRewardSceneTest, ShopVideoStoresItsCreditAtOnceAndTheBalanceOfTheMomentSixTenthsLater) {
  Balances(300, 300);
  tienda->VideoRewardShop();
  EXPECT_EQ(shell->numeroMonedas, 500);
  EXPECT_EQ(Stored(), 500);    // nothing shown as credited waits for the delay
  shell->numeroMonedas = 450;  // spent in memory meanwhile
  h.Frames(17);                // 0.567 s
  EXPECT_EQ(Stored(), 500);
  h.Frames(2);  // 0.633 s: the delayed store writes the balance in memory
  EXPECT_EQ(Stored(), 450);
}

TEST_F(CoinRewardSceneTest, AQuitInsideTheDelayRunsTheDelayedStoreFirst) {
  Balances(300, 300);
  tienda->VideoRewardShop();
  shell->numeroMonedas = 450;
  // No frame has run since the credit, so the 450 can only come from the pending store being run
  // early.
  h.world().RunBeforeQuit();
  EXPECT_EQ(Stored(), 450);
}

// Takes the player's path through the buttons instead of calling the shop object: the reward is
// earned on the video that was loaded at launch, and the result is checked one frame later.
TEST_F(CoinRewardSceneTest, WatchingTheShopVideoPaysThroughTheScene) {
  Balances(300, 300);
  ASSERT_TRUE(h.Press("/Canvas/pantallaMenu/MenuTop/MenuShop"));
  h.Frames(1);
  ASSERT_TRUE(h.Press("/Canvas/popupShop/ShopPanel/ShopVideo"));
  ASSERT_TRUE(h.Press("/Canvas/popupReward/popupRewardPanel/RewardWatch"));
  ASSERT_TRUE(video_);
  ASSERT_TRUE(video_->EarnReward());
  h.Frames(1);
  EXPECT_EQ(shell->numeroMonedas, 500);
  EXPECT_TRUE(h.Shown(kCoins));
  EXPECT_FALSE(h.Shown(kShop));
  EXPECT_EQ(Text(kCoinsAmount), "+200");
  h.Wait(0.7f);
  EXPECT_EQ(Stored(), 500);
}

// The jokers pay on the stored 100 and not on the 7 in memory: 100 + 40, 100 + 80 and 100 + 50.
TEST_F(CoinRewardSceneTest, JokerVideoButtonsPayTheirJokerValue) {
  const struct {
    const char* button;
    int expected;
  } rows[] = {{"JokerTime/JokerTimeVideo", 140},
              {"JokerRemove/JokerRemoveVideo", 180},
              {"JokerShow/JokerShowVideo", 150}};
  ASSERT_TRUE(h.Press("/Canvas/pantallaMenu/MenuTop/MenuShop"));
  h.Frames(1);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    Balances(7, 100);
    ASSERT_TRUE(video_);
    ASSERT_TRUE(h.Press(std::string("/Canvas/popupShop/ShopPanel/") + row.button));
    ASSERT_TRUE(h.Press("/Canvas/popupReward/popupRewardPanel/RewardWatch"));
    ASSERT_TRUE(video_->EarnReward());
    h.Frames(1);
    // Each row uses up its video, so another load is completed for the next one; the ASSERT at the
    // top of the loop catches a load that gave nothing.
    video_ = h.ads().CompleteLoad();
    EXPECT_EQ(shell->numeroMonedas, row.expected);
    EXPECT_EQ(Stored(), row.expected);
    EXPECT_TRUE(h.Shown(kShop)) << "joker rewards show no pop-up";
  }
}

// An amount below zero is shown as "+0", down to the lowest int, so the label never reads "+-5".
// Each new amount needs one frame to reach the label.
TEST_F(CoinRewardSceneTest, ShopLabelShowsTheVideoAmountAndFollowsItNextFrame) {
  ASSERT_TRUE(h.Press("/Canvas/pantallaMenu/MenuTop/MenuShop"));
  h.Frames(2);
  EXPECT_EQ(Text(kShopAmount), "+200");
  for (const auto& [amount, text] :
       {std::pair{0, "+0"}, {-5, "+0"}, {kMin, "+0"}, {1, "+1"}, {200, "+200"}}) {
    shell->valorMonedasRewardShop = amount;
    h.Frames(1);
    EXPECT_EQ(Text(kShopAmount), text) << amount;
  }
}

}  // namespace
