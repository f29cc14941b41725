// Reward-gated buttons of the real scene: the menu's one-time videos button and the shop's
// many-times video button, unlocked through a watched video and not through one closed early.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdScript.h"
#include "ads/BotonReward.h"
#include "engine/Log.h"
#include "support/SceneHarness.h"

namespace {

// Plays the part of the ad service against the real buttons: a press on a locked button opens the
// reward pop-up, its watch button shows the fake video, and the test then decides whether the
// reward is earned or the video just closes. SetUp keeps the video returned by the launch in
// video_, and OpenShop hooks a counter to the shop button, so unlocks_ tells how often its action
// really ran. A frame runs after the video's events before the outcome is read.
const char* const kVideosButton = "/Canvas/pantallaMenu/MenuVideos";
const char* const kShopButton = "/Canvas/pantallaMenu/MenuTop/MenuShop";
const char* const kShopVideo = "/Canvas/popupShop/ShopPanel/ShopVideo";
const char* const kReward = "/Canvas/popupReward";
const char* const kWatch = "/Canvas/popupReward/popupRewardPanel/RewardWatch";
const char* const kNoConnection = "/Canvas/popupSinConexionGame";

class RewardSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { video_ = h.LaunchToMenu(); }

  // Opens the shop and counts the runs of its video button's action.
  padshelf::BotonReward* OpenShop() {
    // EXPECT and not ASSERT, because gtest's fatal checks need a function that returns void.
    EXPECT_TRUE(h.Press(kShopButton));
    h.Frames(1);  // the button's start
    auto* button = h.Get<padshelf::BotonReward>(kShopVideo);
    // Each call adds another listener, so a second call in one test would count every unlock
    // twice. A test that reopens the shop presses the shop button directly.
    if (button) button->AccionBotonDesbloqueado.AddListener([this] { ++unlocks_; });
    return button;
  }
  void Offline() {
    h.device.SetNetworkReachable(false);
    // Lets the scene run once with the connection gone before the test presses anything.
    h.Frames(1);
  }

  padshelf_test::SceneHarness h;
  std::shared_ptr<platform::doubles::FakeRewardedAd> video_;
  int unlocks_ = 0;
};

TEST_F(RewardSceneTest, OneTimeVideosButtonOpensTheListAtOnceAndOfflineTheNoConnectionPopup) {
  // The default of -1 tells a key that was never written from a stored 0. This button is already
  // unlocked at 1, while the shop's video button starts at 0.
  EXPECT_EQ(h.prefs.GetInt("botonVideos", -1), 1);
  ASSERT_TRUE(h.Press(kVideosButton));
  EXPECT_TRUE(h.Shown("/Canvas/popupListaVideos"));
  EXPECT_FALSE(h.Shown(kReward));
  ASSERT_TRUE(h.Press("/Canvas/popupListaVideos/popupListaVideosHeader/popupListaVideosBack"));
  EXPECT_FALSE(h.Shown("/Canvas/popupListaVideos"));

  Offline();
  ASSERT_TRUE(h.Press(kVideosButton));
  // The missing connection wins even though the button is unlocked.
  EXPECT_TRUE(h.Shown(kNoConnection));
  EXPECT_FALSE(h.Shown("/Canvas/popupListaVideos"));
  ASSERT_TRUE(h.Press("/Canvas/popupSinConexionGame/popupSinConexionGamePanel/NoGameOk"));
  EXPECT_FALSE(h.Shown(kNoConnection));
}

TEST_F(RewardSceneTest, ShopVideoButtonRunsItsActionOncePerWatchedVideo) {
  ASSERT_TRUE(video_);
  auto* button = OpenShop();
  ASSERT_TRUE(button);
  EXPECT_EQ(h.prefs.GetInt("botonVideoTienda", -1), 0);
  EXPECT_TRUE(h.Shown("/Canvas/popupShop/ShopPanel/ShopVideo/ShopVideoBadge"));

  ASSERT_TRUE(h.Press(kShopVideo));
  ASSERT_TRUE(h.Shown(kReward));
  EXPECT_EQ(unlocks_, 0);
  ASSERT_TRUE(h.Press(kWatch));
  EXPECT_EQ(video_->showCount, 1);
  // The reward arrives while the video is still open, and closing follows. The second use below
  // earns without closing and still counts, so it is the reward that pays and not the close.
  ASSERT_TRUE(video_->EarnReward());
  video_->FireClosed();
  h.Frames(1);
  EXPECT_EQ(unlocks_, 1);
  EXPECT_FALSE(h.Shown(kReward));
  EXPECT_FALSE(button->haRecompensado) << "a many-times button locks again after each use";

  // The reward closes the shop behind the coins-gained pop-up; the second use needs a second video.
  EXPECT_FALSE(h.Shown("/Canvas/popupShop"));
  ASSERT_TRUE(h.Press("/Canvas/popupRecompensaMonedas/popupRecompensaMonedasPanel/CoinsOk"));
  ASSERT_TRUE(h.Press(kShopButton));
  // The first video is used up. The load that follows stays pending until the test completes it,
  // and the new video is a separate object that must be driven through this pointer.
  auto next = h.ads().CompleteLoad();
  ASSERT_TRUE(next);
  ASSERT_TRUE(h.Press(kShopVideo));
  EXPECT_TRUE(h.Shown(kReward));
  ASSERT_TRUE(h.Press(kWatch));
  ASSERT_TRUE(next->EarnReward());
  h.Frames(1);
  EXPECT_EQ(unlocks_, 2);
}

TEST_F(RewardSceneTest, VideoClosedEarlyPaysNothingAndThePopupStays) {
  ASSERT_TRUE(video_);
  OpenShop();
  ASSERT_TRUE(h.Press(kShopVideo));
  ASSERT_TRUE(h.Press(kWatch));
  // Closed with no reward earned before it.
  video_->FireClosed();
  h.Frames(1);
  EXPECT_EQ(unlocks_, 0);
  EXPECT_TRUE(h.Shown(kReward));
  // This load is left pending for the rest of the test, which is why the next press on the watch
  // button finds no video.
  EXPECT_EQ(h.ads().pendingLoads(), 1u) << "the next video loads";

  // While it loads the pop-up stays and says nothing is ready.
  engine::Log::Clear();
  ASSERT_TRUE(h.Press(kWatch));
  EXPECT_TRUE(engine::Log::Contains("Rewarded ad not ready"));
  EXPECT_TRUE(h.Shown(kReward));
  ASSERT_TRUE(h.Press("/Canvas/popupReward/popupRewardPanel/RewardLater"));
  EXPECT_FALSE(h.Shown(kReward));
  EXPECT_EQ(unlocks_, 0);
}

TEST_F(RewardSceneTest, ShopVideoOfflineShowsTheNoConnectionPopup) {
  OpenShop();
  // The connection drops with the shop already open, so a state remembered from its opening would
  // not be enough.
  Offline();
  ASSERT_TRUE(h.Press(kShopVideo));
  EXPECT_TRUE(h.Shown(kNoConnection));
  EXPECT_FALSE(h.Shown(kReward));
}

}  // namespace
