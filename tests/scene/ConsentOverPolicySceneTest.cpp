// The consent dialog over the policy screen on the real scene: the screen beneath neither takes a
// press nor shows through where its accept button lies. (The shell goes on to the policy screen when
// the ad service does not start in time, so the two can be up together.)
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/AdDialogs.h"
#include "desktop/HeadlessRenderer.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Pointer.h"
#include "support/SceneHarness.h"
#include "support/SuiteFonts.h"

namespace {

constexpr const char* kAccept = "/Canvas/pantallaPolitica/PolicyAccept";

class ConsentOverPolicySceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { padshelf_test::LoadSuiteFonts(fonts_); }
  static void TearDownTestSuite() { padshelf_test::UnloadSuiteFonts(fonts_); }

  // The drawn colour at the centre of the policy screen's accept button.
  engine::Color DrawnAtAccept(engine::Vector2 centre) {
    auto renderer = desktop::HeadlessRenderer::Create({}, fonts_);
    EXPECT_TRUE(renderer) << renderer.error().message;
    (*renderer)->Render(h.world());
    const engine::Texture2D* frame = (*renderer)->Frame();
    // The frame's rows run from the top; screen points from the bottom.
    return frame->GetPixel(static_cast<int>(centre.x), frame->height() - 1 - static_cast<int>(centre.y));
  }

  static desktop::FontLibrary* fonts_;
  padshelf_test::SceneHarness h;
};

desktop::FontLibrary* ConsentOverPolicySceneTest::fonts_ = nullptr;

TEST_F(ConsentOverPolicySceneTest, TheConsentDialogHidesThePolicyButtonFromPressesAndDrawing) {
  h.ServeRemote();
  h.Launch();
  h.Frames(1);
  h.AnswerConsent();
  h.CompleteStartUps();
  h.Wait(1.2f);
  h.CompleteStartUps();
  ASSERT_TRUE(h.UntilShown("/Canvas/pantallaPolitica", 10));
  h.Frames(1);
  const engine::Rect accept = h.Object(kAccept)->rect().worldRect();
  const engine::Vector2 centre{accept.x + accept.width / 2, accept.y + accept.height / 2};
  ASSERT_EQ(engine::ButtonAt(h.world(), centre), h.Get<engine::Button>(kAccept));
  const engine::Color bare = DrawnAtAccept(centre);

  auto assets = engine::Assets(engine::Assets::Settings::UnderRoot(padshelf_test::SceneHarness::AssetsDir()));
  auto prefab = engine::LoadPrefab(h.world(), assets, "AdOverlay");
  ASSERT_TRUE(prefab) << prefab.error().message;
  auto* dialogs = h.world().Instantiate(**prefab)->GetComponent<desktop::AdDialogs>();
  ASSERT_NE(dialogs, nullptr);
  dialogs->ShowConsent([](bool) {});
  h.Frames(1);

  EXPECT_EQ(engine::ButtonAt(h.world(), centre), nullptr);
  const engine::GameObject* hit = engine::HitAt(h.world(), centre);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Path(), "/AdOverlay/Consent");
  // The backdrop alone is drawn there: none of the button's colour comes through.
  const engine::Color covered = DrawnAtAccept(centre);
  const engine::Color backdrop{5 / 255.0f, 10 / 255.0f, 26 / 255.0f, 1};
  EXPECT_NEAR(covered.r, backdrop.r, 1.5f / 255) << "bare button red " << bare.r;
  EXPECT_NEAR(covered.g, backdrop.g, 1.5f / 255) << "bare button green " << bare.g;
  EXPECT_NEAR(covered.b, backdrop.b, 1.5f / 255) << "bare button blue " << bare.b;
}

}  // namespace
