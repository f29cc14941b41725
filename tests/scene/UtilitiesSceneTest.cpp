// The frame-rate label and the scene and link utilities on the real scene.
#include <gtest/gtest.h>

#include <string>

#include "ads/TiendaMonedas.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "sharing/FirebaseEvents.h"
#include "shell/ExitAndBack.h"
#include "shell/FpsGames.h"
#include "shell/OpenScene.h"
#include "shell/OpenUrl.h"
#include "shell/ScenesManager.h"
#include "support/SceneHarness.h"

namespace {

const char* const kFpsLabel = "/Canvas/FpsLabel";

// Every test starts on the menu and uses a root object named Marker as its witness: the tests hang
// a component on it, and the object's disappearance proves that a scene load took place.
class UtilitiesSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { h.LaunchToMenu(); }
  // A root object that a scene load removes.
  engine::GameObject* Marker() { return h.world().CreateObject("Marker"); }
  bool MarkerGone() const { return h.Object("/Marker") == nullptr; }
  template <class T>
  T* AddTo(engine::GameObject* object) {
    return object->AddComponent<T>();
  }

  padshelf_test::SceneHarness h;
};

TEST_F(UtilitiesSceneTest, FrameRateLabelIsHiddenWhenOffAndShowsTheRateOfTheLastFrame) {
  // SetUp has already run frames, so a relaunch is needed to see the label as the scene file has
  // it.
  h.Relaunch();
  ASSERT_TRUE(h.Shown(kFpsLabel)) << "shown in the scene file";
  h.Frames(1);
  EXPECT_FALSE(h.Shown(kFpsLabel)) << "switched off, the first frame hides it";
  h.LaunchToMenu();
  auto* fps = h.Get<padshelf::FpsGames>("/Fps");
  ASSERT_TRUE(fps);
  EXPECT_FALSE(fps->activarFPS);
  EXPECT_FALSE(h.Shown(kFpsLabel));
  fps->activarFPS = true;
  // The rate is the reciprocal of the tick length: a tick of 1/60 s must read about 60.
  h.world().Tick(1.0f / 60);
  ASSERT_TRUE(h.Shown(kFpsLabel));
  const std::string text = h.Get<engine::Text>(kFpsLabel)->text;
  // rfind from position 0 can only match at the start, so this is a prefix test. The prefix has
  // five characters, hence substr(5) below.
  ASSERT_EQ(text.rfind("FPS: ", 0), 0u) << text;
  // 1/60 has no exact float value, so the number is compared with a tolerance; 0.5 is exact, which
  // lets the later check compare the whole text.
  EXPECT_NEAR(std::stof(text.substr(5)), 60.0f, 0.01f) << text;
  EXPECT_EQ(text.find(".000"), std::string::npos) << "no fixed decimals: " << text;
  h.world().Tick(0.5f);
  EXPECT_EQ(h.Get<engine::Text>(kFpsLabel)->text, "FPS: 2");
  fps->activarFPS = false;
  h.Frames(1);
  EXPECT_FALSE(h.Shown(kFpsLabel));
}

TEST_F(UtilitiesSceneTest, OpenSceneLoadsOnlyWhenAskedOrSwitchedOn) {
  engine::GameObject* marker = Marker();
  auto* manual = AddTo<padshelf::OpenScene>(marker);
  EXPECT_EQ(manual->nombreEscenaAbrir, "main");
  EXPECT_FLOAT_EQ(manual->tiempoAbre, 3);
  // Four seconds outlast the default delay of 3, so only the switch can have held the load back.
  h.Wait(4);
  EXPECT_FALSE(MarkerGone()) << "switched off, it loads nothing by itself";

  // Taken before the load, to compare the same objects after it.
  auto* tienda = padshelf::TiendaMonedas::instance();
  auto* back = padshelf::ExitAndBack::instance();
  auto* events = padshelf::FirebaseEvents::instance();
  manual->AbreEscena("main");
  h.Frames(2);
  EXPECT_TRUE(MarkerGone());
  EXPECT_NE(h.Object("/Canvas/pantallaMenu"), nullptr) << "the scene loaded again";
  // The singletons of the first scene stay; the later scene's copies removed themselves.
  EXPECT_EQ(padshelf::TiendaMonedas::instance(), tienda);
  EXPECT_EQ(padshelf::ExitAndBack::instance(), back);
  EXPECT_EQ(padshelf::FirebaseEvents::instance(), events);
  // The instance pointers alone would not reveal a leftover second component; the counts do.
  EXPECT_EQ(h.world().FindComponents<padshelf::TiendaMonedas>().size(), 1u);
  EXPECT_EQ(h.world().FindComponents<padshelf::ExitAndBack>().size(), 1u);
  EXPECT_EQ(h.world().FindComponents<padshelf::FirebaseEvents>().size(), 1u);

  // The first marker went with the load, taking its component with it, so this part needs a new
  // one.
  auto* automatic = AddTo<padshelf::OpenScene>(Marker());
  automatic->seActivaAutomaticamente = true;
  automatic->tiempoAbre = 0.5f;
  h.Frames(1);  // start
  // 0.4 s stays below the delay of 0.5 s; the next 0.2 s brings the total to 0.6 s and past it.
  h.Wait(0.4f);
  EXPECT_FALSE(MarkerGone());
  h.Wait(0.2f);
  EXPECT_TRUE(MarkerGone());
}

TEST_F(UtilitiesSceneTest, ScenesManagerLoadsByNameAndOpenUrlOpensItsLink) {
  AddTo<padshelf::ScenesManager>(Marker())->LoadScene("main");
  h.Frames(1);
  EXPECT_TRUE(MarkerGone());

  auto* link = AddTo<padshelf::OpenUrl>(Marker());
  // The first call uses the component's default link, the second the one set in between, and the
  // recorded order tells them apart.
  link->AbrirUrl();
  link->urlLink = "https://example.org/padshelf";
  link->AbrirUrl();
  EXPECT_EQ(h.device.openedLinks,
            (std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.padshelf.app",
                                      "https://example.org/padshelf"}));
}

}  // namespace
