// Jumping by initial letter in a view sorted by name: the shoulders move the list to the next and
// previous initial by collation, accented initials stay with their base letter, the letter shows
// for a moment, the focus is asked to follow, and other orders, the open keyboard and a pop-up in
// front leave the shoulders to paging.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/SearchWorld.h"

namespace {

using padshelf_test::kCellHeight;
using padshelf_test::kSpacing;
using padshelf_test::Record;

// Three to five names an initial, accented ones inside their letter's run.
std::vector<padshelf::Contenido> Records() {
  const char* names[] = {"Alpha", "Ábaco", "Arrow", "Beta", "Bravo", "Bolt",  "Eagle", "Ébano",
                         "Echo",  "Élan",  "Fable", "Flux", "Frost", "Gamma", "Gale",  "Glow",
                         "Helix", "Hydra", "Halo",  "Iris", "Ion",   "Ivory", "Jade",  "Jolt",
                         "Juno",  "Karma", "Kilo",  "Knot", "Lumen", "Lyra",  "Lark",  "Zen"};
  std::vector<padshelf::Contenido> out;
  int id = 0;
  for (const char* n : names) out.push_back(Record(std::to_string(++id), n));
  return out;
}

class LetterJumpTest : public ::testing::Test, protected padshelf_test::SearchWorld {
 protected:
  void Open(void (padshelf::AppManager::*order)()) {
    BuildWith(Records());
    (manager->*order)();
    OpenList();
    Frames(2);
  }
  void Shoulder(int steps) {
    world->input().shoulderSteps = steps;
    Frames(1);
  }
  // The name at the top of the view, read from how far the content has scrolled.
  std::string Top() {
    world->UpdateLayout();
    engine::ScrollRect* s = Scroll();
    const float scrolled = s->content->rect().worldRect().yMax() - s->viewRect().yMax();
    const auto row = static_cast<std::size_t>(std::lround(scrolled / (kCellHeight + kSpacing)));
    return ShownNames().at(row);
  }
};

TEST_F(LetterJumpTest, ShouldersStepThroughInitialsWithAccentsInTheirLetter) {
  Open(&padshelf::AppManager::OrdenPorNombreAZ);
  ASSERT_TRUE(world->IsInputClaimed(engine::InputClaim::Shoulders));
  ASSERT_EQ(Top(), "Ábaco");

  Shoulder(1);
  EXPECT_EQ(Top(), "Beta") << "the whole A run, Ábaco among it, is passed";
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(letter->text, "B");
  ASSERT_TRUE(world->focusRequest());
  EXPECT_EQ(world->focusRequest()->GetComponent<padshelf::AppGame>()->game_name, "Beta");

  Shoulder(1);
  EXPECT_EQ(Top(), "Eagle");
  Shoulder(1);
  EXPECT_EQ(Top(), "Fable") << "Ébano and Élan belong to E";
  Shoulder(-1);
  EXPECT_EQ(Top(), "Eagle");
  EXPECT_EQ(letter->text, "E");
  Shoulder(2);
  EXPECT_EQ(Top(), "Gale") << "two steps in one frame";
  Shoulder(-3);
  EXPECT_EQ(Top(), "Beta");

  Seconds(1);
  EXPECT_FALSE(badge->activeSelf()) << "the letter shows only for a moment";
}

TEST_F(LetterJumpTest, ZToAStepsDownTheReversedLetters) {
  Open(&padshelf::AppManager::OrdenPorNombreZA);
  ASSERT_EQ(Top(), "Zen");
  Shoulder(1);
  EXPECT_EQ(Top(), "Lyra");
  EXPECT_EQ(letter->text, "L");
  Shoulder(-1);
  EXPECT_EQ(Top(), "Zen");
}

TEST_F(LetterJumpTest, OtherOrdersAndTheOpenKeyboardLeaveTheShouldersAlone) {
  Open(&padshelf::AppManager::OrdenPorPegiMenosMas);
  EXPECT_FALSE(world->IsInputClaimed(engine::InputClaim::Shoulders));

  manager->Reinicia();
  manager->OrdenPorNombreAZ();
  OpenList();
  Frames(2);
  EXPECT_TRUE(world->IsInputClaimed(engine::InputClaim::Shoulders));
  search->OpenKeyboard();
  Frames(1);
  EXPECT_FALSE(world->IsInputClaimed(engine::InputClaim::Shoulders)) << "typing, the shoulders page";
  search->CloseKeyboard();
  Frames(1);
  ASSERT_TRUE(world->IsInputClaimed(engine::InputClaim::Shoulders));

  // A pop-up drawn in front of the catalogue (a reward or no-connection pop-up) takes them back.
  engine::GameObject* front = world->CreateObject("popupReward", popup->parent());
  padshelf_test::Stretch(front);
  front->AddComponent<engine::Image>();
  Frames(1);
  EXPECT_FALSE(world->IsInputClaimed(engine::InputClaim::Shoulders));
  front->SetActive(false);
  Frames(1);
  EXPECT_TRUE(world->IsInputClaimed(engine::InputClaim::Shoulders));
}

}  // namespace
