// The help bar of the HelpBar prefab at 540 x 960: the actions with a glyph in the set in use fill
// rows from the left without overlapping or leaving the strip, in text of at least 14 units; the
// keyboard leaves out the pad's buttons it has no key for, and the strip hides for the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "desktop/HelpBar.h"
#include "desktop/Registration.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace {

using desktop::GlyphSet;
using desktop::HelpEntry;
using desktop::PadButton;

const std::vector<HelpEntry> kCatalogueEntry = {{PadButton::A, "Open"},
                                                {PadButton::B, "Back"},
                                                {PadButton::Y, "Favourite"},
                                                {PadButton::X, "Search"},
                                                {PadButton::Shoulders, "Jump by letter"},
                                                {PadButton::Triggers, "Page"},
                                                {PadButton::Start, "Settings"}};

class HelpBarLayoutTest : public ::testing::Test {
 protected:
  HelpBarLayoutTest() {
    engine::Log::SetEcho(false);
    desktop::RegisterAllTypes(registry_);
    assets_ = std::make_unique<engine::Assets>(
        engine::Assets::Settings::UnderRoot(std::filesystem::path(PADSHELF_SOURCE_DIR) / "assets"));
    world_ = std::make_unique<engine::World>(registry_);
    world_->Provide<engine::Assets>(assets_.get());
    auto prefab = engine::LoadPrefab(*world_, *assets_, "HelpBar");
    EXPECT_TRUE(prefab) << prefab.error().message;
    bar_ = world_->Instantiate(**prefab)->GetComponent<desktop::HelpBar>();
    world_->Tick(1.0f / 60);
    world_->UpdateLayout();  // the strip's width, which the bar reads
  }

  // The shown slots' rectangles, in reference units, after a layout.
  std::vector<engine::Rect> Slots() {
    world_->UpdateLayout();
    std::vector<engine::Rect> out;
    for (engine::GameObject* slot : bar_->bar->children())
      if (slot->activeInHierarchy()) out.push_back(slot->rect().worldRect());
    return out;
  }

  engine::TypeRegistry registry_;
  std::unique_ptr<engine::Assets> assets_;
  std::unique_ptr<engine::World> world_;
  desktop::HelpBar* bar_ = nullptr;
};

TEST_F(HelpBarLayoutTest, ThePadsActionsFillRowsInsideTheStrip) {
  ASSERT_NE(bar_, nullptr);
  EXPECT_EQ(bar_->Show(kCatalogueEntry, GlyphSet::PlayStation, false), kCatalogueEntry);
  const auto slots = Slots();
  ASSERT_EQ(slots.size(), kCatalogueEntry.size());
  const engine::Rect strip = bar_->bar->rect().worldRect();
  int rows = 1;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(slots[i].x, strip.x);
    EXPECT_LE(slots[i].xMax(), strip.xMax() + 0.01f);
    EXPECT_GE(slots[i].y, strip.y - 0.01f);
    EXPECT_LE(slots[i].yMax(), strip.yMax() + 0.01f);
    if (i == 0) continue;
    if (slots[i].y < slots[i - 1].y) {
      ++rows;  // a new row starts at the left
      EXPECT_LE(slots[i].x, slots[0].x + 0.01f);
    } else {
      EXPECT_GE(slots[i].x, slots[i - 1].xMax()) << "overlaps the one before";
    }
  }
  EXPECT_EQ(rows, 2) << "seven actions in two rows at 540 units";
  EXPECT_FLOAT_EQ(bar_->coveredFoot(), strip.yMax());
  for (engine::GameObject* slot : bar_->bar->children()) {
    const auto* meaning = slot->FindChild("Meaning")->GetComponent<engine::Text>();
    EXPECT_GE(meaning->bestFit ? meaning->minSize : meaning->fontSize, 14);
  }
}

// Each of the pad's buttons the bar explains has a key (F3 and F10 for X and Start), so the keys show
// every action, each with its key's cap.
TEST_F(HelpBarLayoutTest, TheKeyboardShowsTheKeysOfEveryActionAndThePointerHidesTheStrip) {
  EXPECT_EQ(bar_->Show(kCatalogueEntry, GlyphSet::Keyboard, false), kCatalogueEntry);
  ASSERT_EQ(Slots().size(), kCatalogueEntry.size());
  std::vector<std::string> caps;
  for (std::size_t i = 0; i < kCatalogueEntry.size(); ++i)
    caps.push_back(
        bar_->bar->children()[i]->FindChild("Key")->FindChild("Label")->GetComponent<engine::Text>()->text);
  EXPECT_EQ(caps, (std::vector<std::string>{"Enter", "Esc", "Insert", "F3", "[ / ]", "PgUp / PgDn", "F10"}));
  EXPECT_TRUE(bar_->Show(kCatalogueEntry, GlyphSet::Keyboard, true).empty());
  EXPECT_FALSE(bar_->bar->activeInHierarchy());
  EXPECT_EQ(bar_->coveredFoot(), 0);
}

}  // namespace
