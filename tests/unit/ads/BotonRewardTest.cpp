// BotonReward and MuestraReward: the stored flag and the reward mark at start, what a press does for
// each kind online and offline, and a many-times button unlocked through watched videos end to end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/ads/AdsWorld.h"

using engine::Log;
using padshelf::BotonReward;
using REWARD = padshelf::BotonReward::REWARD;

namespace {

// A test sets up the scene with StartApp, adds buttons, runs a frame so that their start code
// takes effect, and then presses through CompruebaBoton. A locked button leads on to the popup,
// then to muestra->MostrandoReward, and from there to the video that the test rewards or closes by
// hand.
class BotonRewardTest : public ::testing::Test, public padshelf_test::AdsWorld {
 protected:
  // The shell and the ad service, the first video loaded.
  void StartApp() {
    AddShell();
    AddAdScript();
    video = StartWithVideo();
  }

  // Adds a button whose unlock event counts into `counter`. The listener keeps a reference, so the
  // counter has to outlive every press of the button. `scene` is handed on to AddButton and may
  // stay empty when the button needs no fields set.
  BotonReward* AddCountedButton(const std::string& name, REWARD kind, int& counter,
                                const std::function<void(BotonReward&)>& scene = {}) {
    auto* button = AddButton(name, kind, scene);
    button->AccionBotonDesbloqueado.AddListener([&counter] { ++counter; });
    return button;
  }

  // Call this before the press it should affect, since the press goes by the flag that the frame
  // below brings up to date.
  void SetOnline(bool online) {
    device.SetNetworkReachable(online);
    Frames(1);  // the shell refreshes its network flag every frame
  }

  // The video that is loaded at the moment. A video that has been shown is used up, so a test that
  // goes on afterwards must put the next one from CompleteLoad here.
  std::shared_ptr<platform::doubles::FakeRewardedAd> video;
};

TEST_F(BotonRewardTest, StartStoresTheFlagAndSetsTheMarkByKind) {
  StartApp();
  engine::GameObject* markOnce = world->CreateObject("markOnce");
  engine::GameObject* markMany = world->CreateObject("markMany");
  // Hidden beforehand, so the later check that the mark is active passes only if the button's
  // start turned it on.
  markMany->SetActive(false);
  auto* once = AddButton("Once", REWARD::UNA_VEZ, [&](BotonReward& b) {
    b.keyRewardBoton = "KEY_ONCE";
    b.iconoReward = markOnce;
  });
  auto* many = AddButton("Many", REWARD::MUCHAS, [&](BotonReward& b) {
    b.keyRewardBoton = "KEY_MANY";
    b.iconoReward = markMany;
  });
  // No key is given here. The checks below expect the button's own name to become the key, and
  // expect the flag to be stored under that name.
  auto* unnamed = AddButton("FiltroGratis", REWARD::MUCHAS);
  // Has no iconoReward, so start has to cope with an empty mark and still set the flag.
  auto* noMark = AddButton("NoMark", REWARD::UNA_VEZ);
  Frames(1);

  // The default of -1 differs from both flag values, so a key that was not written fails the check
  // instead of passing as 0.
  EXPECT_EQ(prefs->GetInt("KEY_ONCE", -1), 1);
  EXPECT_TRUE(once->haRecompensado);
  EXPECT_FALSE(markOnce->activeSelf());
  EXPECT_TRUE(once->quitarIconoReward);

  EXPECT_EQ(prefs->GetInt("KEY_MANY", -1), 0);
  EXPECT_FALSE(many->haRecompensado);
  EXPECT_TRUE(markMany->activeSelf());
  EXPECT_FALSE(many->quitarIconoReward);

  EXPECT_EQ(unnamed->keyRewardBoton, "FiltroGratis");
  EXPECT_EQ(prefs->GetInt("FiltroGratis", -1), 0);
  EXPECT_TRUE(noMark->haRecompensado);
}

TEST_F(BotonRewardTest, EachStartWritesTheFlagAgain) {
  StartApp();
  // A flag of 1 is already stored, as if left by an earlier run. Start has to put it back to 0 for
  // a MUCHAS button, so an unlock does not carry over.
  prefs->SetInt("KEY", 1);
  AddButton("Many", REWARD::MUCHAS, [](BotonReward& b) { b.keyRewardBoton = "KEY"; });
  Frames(1);
  EXPECT_EQ(prefs->GetInt("KEY", -1), 0);
}

TEST_F(BotonRewardTest, PressFollowsKindNetworkAndOnlineOnlyRule) {
  enum class Outcome { Action, RewardPopup, NoConnectionPopup };
  struct Case {
    REWARD kind;
    bool online;
    bool soloConInternet;
    Outcome expected;
  };
  // Offline, a UNA_VEZ button still acts unless soloConInternet is set, while a MUCHAS button ends
  // at the no-connection popup either way, because its unlock depends on a video.
  const Case cases[] = {
      {REWARD::UNA_VEZ, true, true, Outcome::Action},
      {REWARD::UNA_VEZ, true, false, Outcome::Action},
      {REWARD::UNA_VEZ, false, true, Outcome::NoConnectionPopup},
      {REWARD::UNA_VEZ, false, false, Outcome::Action},
      {REWARD::MUCHAS, true, true, Outcome::RewardPopup},
      {REWARD::MUCHAS, true, false, Outcome::RewardPopup},
      {REWARD::MUCHAS, false, true, Outcome::NoConnectionPopup},
      {REWARD::MUCHAS, false, false, Outcome::NoConnectionPopup},
  };
  for (const auto& c : cases) {
    // Each row starts over, so that a popup opened by the row before cannot satisfy or spoil this
    // one.
    Reset();
    StartApp();
    int actions = 0;
    auto* button = AddCountedButton("Boton", c.kind, actions,
                                    [&](BotonReward& b) { b.soloFuncionaConInternet = c.soloConInternet; });
    // The frame inside SetOnline is also the first one after the button was added, which is why no
    // separate Frames(1) stands here.
    SetOnline(c.online);
    button->CompruebaBoton();

    const std::string label = std::string(c.kind == REWARD::UNA_VEZ ? "UNA_VEZ" : "MUCHAS") +
                              (c.online ? " online" : " offline") + (c.soloConInternet ? " solo" : "");
    EXPECT_EQ(actions, c.expected == Outcome::Action ? 1 : 0) << label;
    EXPECT_EQ(popupReward->activeSelf(), c.expected == Outcome::RewardPopup) << label;
    EXPECT_EQ(popupSinConexion->activeSelf(), c.expected == Outcome::NoConnectionPopup) << label;
    if (c.expected == Outcome::RewardPopup) {
      // The popup has to remember which button opened it, both as an object and by key, because
      // the reward arrives later without a press to tell them apart.
      EXPECT_EQ(muestra->botonRewardTemp.get(), &button->gameObject()) << label;
      EXPECT_EQ(muestra->keyboton, "Boton") << label;
    }
  }
}

TEST_F(BotonRewardTest, ManyTimesButtonNeedsOneWatchedVideoPerUse) {
  StartApp();
  int actions = 0;
  auto* button = AddCountedButton("Filtro", REWARD::MUCHAS, actions,
                                  [](BotonReward& b) { b.keyRewardBoton = "FILTRO"; });
  Frames(1);

  // The second round shows that the button locked itself again: the count is 0 after the first
  // press and 1 after the first video, then still 1 after the second press and 2 after the second
  // video.
  for (int use = 1; use <= 2; ++use) {
    button->CompruebaBoton();
    ASSERT_TRUE(popupReward->activeSelf());
    EXPECT_EQ(actions, use - 1) << "the press alone runs nothing";
    muestra->MostrandoReward();
    EXPECT_EQ(adScript->botonRewardTemporal.get(), &button->gameObject());
    EXPECT_EQ(adScript->keyBotonTemporal, "FILTRO");
    // The count belongs to one video object. It is 1 in the second round too, because `video` is
    // replaced at the end of the first.
    ASSERT_EQ(video->showCount, 1);
    video->EarnReward();
    video->FireClosed();

    EXPECT_EQ(actions, use);
    EXPECT_FALSE(button->haRecompensado) << "locked again after each use";
    EXPECT_FALSE(popupReward->activeSelf());
    EXPECT_EQ(prefs->GetInt("FILTRO", -1), 0);
    // Without this load the second round would have no video to show, and MostrandoReward would
    // leave the popup open.
    video = ads->CompleteLoad();
    ASSERT_TRUE(video);
  }
}

TEST_F(BotonRewardTest, VideoClosedEarlyUnlocksNothingAndThePopupStays) {
  StartApp();
  int actions = 0;
  auto* button = AddCountedButton("Filtro", REWARD::MUCHAS, actions);
  Frames(1);
  button->CompruebaBoton();
  muestra->MostrandoReward();
  // Closed with no EarnReward before it, so closing by itself must not count as a reward.
  video->FireClosed();
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(popupReward->activeSelf());

  muestra->MostrandoReward();  // the next video is still loading
  EXPECT_TRUE(Log::Contains("Rewarded ad not ready"));
  EXPECT_TRUE(popupReward->activeSelf());
}

TEST_F(BotonRewardTest, RewardGoesToTheButtonThatOpenedThePopupLast) {
  StartApp();
  int first = 0;
  int second = 0;
  auto* a = AddCountedButton("A", REWARD::MUCHAS, first);
  auto* b = AddCountedButton("B", REWARD::MUCHAS, second);
  Frames(1);
  // Both presses open the same popup, which holds one pending button, so B takes the place of A.
  a->CompruebaBoton();
  b->CompruebaBoton();
  muestra->MostrandoReward();
  // The video is not closed here: the action is expected as soon as the reward is earned.
  video->EarnReward();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(BotonRewardTest, OneTimeButtonActsAtOnceAndNeverAsksForAVideo) {
  StartApp();
  int actions = 0;
  auto* button = AddCountedButton("Gratis", REWARD::UNA_VEZ, actions);
  Frames(1);
  button->CompruebaBoton();
  // Pressed twice because a one-time button does not lock itself again, unlike a MUCHAS button.
  button->CompruebaBoton();
  EXPECT_EQ(actions, 2);
  EXPECT_FALSE(popupReward->activeSelf());
  EXPECT_EQ(video->showCount, 0);
}

TEST_F(BotonRewardTest, UnlockEventRunsTheCallBoundInTheScene) {
  StartApp();
  // UNA_VEZ lets the press reach the event without a video. The call names its target object,
  // component type and method, as a scene would, in place of a listener added in code.
  auto* button = AddButton("Gratis", REWARD::UNA_VEZ, [&](BotonReward& b) {
    engine::BoundCall open{&shell->gameObject(), "IniciandoApp", "PopupAbre", {}};
    // The argument's kind has to match the field that is filled: Object goes with `ref`, which
    // carries the popup for PopupAbre to open.
    open.arg.kind = engine::ArgKind::Object;
    open.arg.ref = engine::RefBase(popupSinConexion);
    b.AccionBotonDesbloqueado.calls = {open};
  });
  Frames(1);
  button->CompruebaBoton();
  EXPECT_TRUE(popupSinConexion->activeSelf());
}

}  // namespace
