// The focus moved down a list that runs behind the help bar at the foot of the screen is scrolled
// clear of the bar, and without a bar only into the view, as before.
#include <gtest/gtest.h>

#include <vector>

#include "desktop/Input.h"
#include "engine/EngineTypes.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "support/ScreenBox.h"

using namespace engine;

namespace {

TypeRegistry MakeRegistry() {
  TypeRegistry r;
  RegisterEngineTypes(r);
  return r;
}

class CoveredFootTest : public ::testing::TestWithParam<float> {
 protected:
  // A view over the lower 400 pixels of the screen with a column of eight cards, most below it.
  void SetUp() override {
    GameObject* view = padshelf_test::PlaceBox(world, "view", {0, 0, 540, 400});
    view->AddComponent<Mask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = world.CreateObject("content", view);
    content->rect().SetAnchorMin({0, 1});
    content->rect().SetAnchorMax({1, 1});
    content->rect().SetPivot({0.5f, 1});
    content->rect().SetSizeDelta({0, 1000});
    scroll->content = content;
    scroll->horizontal = false;
    for (int i = 0; i < 8; ++i)
      cards.push_back(padshelf_test::PlaceBox(world, "card",
                                              {100, 290 - 110.0f * static_cast<float>(i), 200, 100}, content)
                          ->AddComponent<Button>());
    world.Tick(1.0f / 60);
  }
  void Down() {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
      input.HandleEvent(e);
    }
  }

  TypeRegistry registry = MakeRegistry();
  World world{registry};
  desktop::Input input{world};
  std::vector<Button*> cards;
};

TEST_P(CoveredFootTest, TheFocusedCardIsScrolledAboveTheCoveredFoot) {
  const float foot = GetParam();
  input.SetCoveredFoot(foot);
  input.SetFocus(cards[0]);
  for (int i = 0; i < 5; ++i) {
    Down();
    world.UpdateLayout();
    const Button* focused = input.focused();
    ASSERT_EQ(focused, cards[static_cast<std::size_t>(i + 1)]);
    const Rect r = focused->rect().worldRect();
    EXPECT_GE(r.y, foot - 0.01f) << "card " << i + 1 << " is under the bar";
    EXPECT_LE(r.yMax(), 400.01f) << "card " << i + 1 << " is above the view";
  }
}

INSTANTIATE_TEST_SUITE_P(Feet, CoveredFootTest, ::testing::Values(0.0f, 70.0f, 150.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           return info.param == 0 ? std::string("NoBar")
                                                  : "Bar" + std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
