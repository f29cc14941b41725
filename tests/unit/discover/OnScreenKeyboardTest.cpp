// The on-screen keyboard: keys made once from the template for the longest layout, the layout of the
// stored language at each opening, the layout key cycling with the next layout's name on it, and a
// pressed key typing its character into the search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "discover/OnScreenKeyboard.h"
#include "support/SearchWorld.h"

namespace {

using Keys = std::vector<std::string>;

// Builds a small keyboard by hand beside the search and checks which keys it shows, what its
// layout key says and what a press types. Open stores a language, wires the component to a grid
// with one template key and opens the keyboard, which makes the remaining keys and picks the
// layout. Key presses then go through the buttons to the search, whose query and shown names tell
// the result.
class OnScreenKeyboardTest : public ::testing::Test, protected padshelf_test::SearchWorld {
 protected:
  padshelf::OnScreenKeyboard* keyboardComponent = nullptr;
  engine::GameObject* keysGrid = nullptr;
  engine::Text* layoutLabel = nullptr;

  void Open(const std::string& language) {
    BuildWith({padshelf_test::Record("1", "Ωμέγα"), padshelf_test::Record("2", "Alpha")});
    // Stored before the keyboard opens, because that is when the layout is chosen.
    prefs.SetString(shell->keyIdioma, language);
    OpenList();
    world->BeginSceneBuild();
    keysGrid = world->CreateObject("Keys", keyboard);
    engine::GameObject* key = world->CreateObject("KeyTemplate", keysGrid);
    key->AddComponent<engine::Button>();
    world->CreateObject("Label", key)->AddComponent<engine::Text>();
    layoutLabel = world->CreateObject("LayoutLabel", keyboard)->AddComponent<engine::Text>();
    keyboardComponent = keyboard->AddComponent<padshelf::OnScreenKeyboard>();
    keyboardComponent->search = search;
    keyboardComponent->keys = keysGrid;
    keyboardComponent->keyTemplate = key;
    keyboardComponent->layoutLabel = layoutLabel;
    // These three lists go together by position: the third layout is named αβγ and belongs to
    // Greek.
    keyboardComponent->layouts = {"ABC", "ÀÉ", "ΑΒΓΩ"};
    keyboardComponent->layoutNames = {"abc", "àé", "αβγ"};
    keyboardComponent->layoutLanguages = {"", "", "Greek"};
    world->EndSceneBuild();
    search->OpenKeyboard();
    Frames(1);
  }
  // The labels of the shown keys, in order.
  Keys ShownKeys() const {
    Keys out;
    for (engine::GameObject* k : keysGrid->children())
      if (k->activeSelf()) out.push_back(k->GetComponentInChildren<engine::Text>()->text);
    return out;
  }
  void PressKey(std::size_t shown) {
    std::size_t i = 0;
    // i counts only active keys, as the test of activeSelf comes first; the hidden template never
    // shifts the position. A position past the last shown key presses nothing.
    for (engine::GameObject* k : keysGrid->children())
      if (k->activeSelf() && i++ == shown) k->GetComponent<engine::Button>()->Press();
    Frames(1);
  }
};

TEST_F(OnScreenKeyboardTest, OpensOnTheStoredLanguagesLayoutAndCyclesThemAll) {
  Open("Greek");
  EXPECT_EQ(ShownKeys(), (Keys{"Α", "Β", "Γ", "Ω"}));
  EXPECT_EQ(keysGrid->childCount(), 5) << "the template and four keys, made once";
  // Greek is the last of the three, so next wraps round to the first.
  EXPECT_EQ(layoutLabel->text, "abc") << "the layout key names the next layout";
  PressKey(3);
  EXPECT_EQ(search->query(), "Ω");
  EXPECT_EQ(ShownNames(), Keys{"Ωμέγα"});

  keyboardComponent->NextLayout();
  EXPECT_EQ(ShownKeys(), (Keys{"A", "B", "C"}));
  keyboardComponent->NextLayout();
  EXPECT_EQ(ShownKeys(), (Keys{"À", "É"}));
  EXPECT_EQ(layoutLabel->text, "αβγ");
  keyboardComponent->Space();
  PressKey(0);
  EXPECT_EQ(search->query(), "Ω À");
  EXPECT_EQ(keysGrid->childCount(), 5) << "switching layouts makes no keys";
}

// Japanese is in no entry of layoutLanguages.
TEST_F(OnScreenKeyboardTest, OtherLanguagesOpenOnTheFirstLayout) {
  Open("Japanese");
  EXPECT_EQ(ShownKeys(), (Keys{"A", "B", "C"}));
}

}  // namespace
