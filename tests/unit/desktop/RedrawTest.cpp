// What makes the windowed front end draw again: every kind of change to what a frame shows moves
// the frame's signature (an unchanged frame keeps it), and an outside completion wakes the loop.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/FrameSignature.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "support/CaseNames.h"

namespace {

// One small world for a test: a panel with an image, and under it a picture, a label and an
// inactive object. The pointers are handles into objects the world creates, so they last only as
// long as it does. The registry is declared before the world and is therefore destroyed after it.
struct Scene {
  engine::TypeRegistry registry;
  std::unique_ptr<engine::World> world;
  engine::GameObject* panel = nullptr;
  engine::Image* image = nullptr;
  engine::RawImage* icon = nullptr;
  engine::Text* label = nullptr;
  engine::GameObject* hidden = nullptr;

  Scene() {
    engine::Log::SetEcho(false);
    engine::RegisterEngineTypes(registry);
    world = std::make_unique<engine::World>(registry);
    panel = world->CreateObject("Panel");
    image = panel->AddComponent<engine::Image>();
    icon = world->CreateObject("Icon", panel)->AddComponent<engine::RawImage>();
    icon->texture = std::make_shared<engine::Texture2D>(2, 2);
    label = world->CreateObject("Label", panel)->AddComponent<engine::Text>();
    label->SetText("one");
    hidden = world->CreateObject("Hidden", panel);
    hidden->AddComponent<engine::Image>();
    // It carries an image but starts inactive, so ObjectShown has something to reveal by
    // activating it alone.
    hidden->SetActive(false);
    // One tick up front, so that whatever a world does on its first tick is over before a test
    // takes its first signature.
    world->Tick(0.1f);
  }
};

struct Change {
  const char* name;
  std::function<void(Scene&)> apply;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Change;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class RedrawTest : public ::testing::TestWithParam<Change> {};

// Takes three signatures from one FrameSignature: a baseline, one after an idle tick and one after
// the change. The idle step rules out the tick and the layout pass as the cause, so the final
// difference can only come from the change.
TEST_P(RedrawTest, TheChangeMovesTheFrameSignature) {
  Scene scene;
  desktop::FrameSignature signature;
  scene.world->UpdateLayout();
  const std::uint64_t before = signature.Of(*scene.world);
  scene.world->Tick(0.1f);
  scene.world->UpdateLayout();
  EXPECT_EQ(signature.Of(*scene.world), before) << "an unchanged frame";
  GetParam().apply(scene);
  scene.world->Tick(0.1f);
  scene.world->UpdateLayout();
  EXPECT_NE(signature.Of(*scene.world), before);
}

// The cases mix setters with plain field writes. MarkChanged leaves the texture object, its size
// and its pixel values as they were, so that case passes only if the signature takes in the mark
// itself.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfChange, RedrawTest,
    ::testing::Values(Change{"TextShown", [](Scene& s) { s.label->SetText("two"); }},
                      Change{"ColourSetDirectly",
                             [](Scene& s) {
                               s.image->color = {1, 0, 0, 1};
                             }},
                      Change{"ArrivedTexture",
                             [](Scene& s) { s.icon->texture = std::make_shared<engine::Texture2D>(4, 4); }},
                      Change{"PixelsChanged", [](Scene& s) { s.icon->texture->MarkChanged(); }},
                      Change{"ObjectShown", [](Scene& s) { s.hidden->SetActive(true); }},
                      Change{"ComponentDisabled", [](Scene& s) { s.image->SetEnabled(false); }},
                      Change{"Moved",
                             [](Scene& s) {
                               s.panel->rect().SetAnchoredPosition({0, 40});
                             }},
                      Change{"ScreenResized", [](Scene& s) { s.world->SetScreenSize(1080, 1920); }}),
    padshelf_test::CaseNamer());

// Text is written straight to the field and compared at once, while each move is followed by
// UpdateLayout, because what is clipped depends on the rectangles that the layout pass works out.
TEST(RedrawCulling, WhatAMaskClipsAwayEntirelyDoesNotCountUntilItComesIntoView) {
  Scene scene;
  engine::GameObject* view = scene.world->CreateObject("View");
  view->rect().SetSizeDelta({200, 200});
  view->AddComponent<engine::RectMask2D>();
  engine::GameObject* below = scene.world->CreateObject("Below", view);
  below->rect().SetAnchoredPosition({0, -500});  // outside the view's rectangle
  auto* text = below->AddComponent<engine::Text>();
  scene.world->Tick(0.1f);
  desktop::FrameSignature signature;
  const std::uint64_t before = signature.Of(*scene.world);
  text->text = "changed out of view";
  EXPECT_EQ(signature.Of(*scene.world), before);
  below->rect().SetAnchoredPosition({0, 0});
  scene.world->UpdateLayout();
  // Coming into view moves the signature by itself, so a new baseline is taken here; the next
  // comparison then sees nothing but the text change.
  const std::uint64_t inView = signature.Of(*scene.world);
  EXPECT_NE(inView, before);
  text->text = "changed in view";
  EXPECT_NE(signature.Of(*scene.world), inView);

  // A parent out of view whose child reaches into it: the child's changes count.
  below->rect().SetAnchoredPosition({0, -500});
  // The offsets cancel: -500 for the parent and +500 for the child put the child back at 0, inside
  // the view. A walk that skipped the whole subtree of a clipped parent would miss it.
  engine::GameObject* reaching = scene.world->CreateObject("Reaching", below);
  reaching->rect().SetAnchoredPosition({0, 500});
  auto* inside = reaching->AddComponent<engine::Text>();
  scene.world->UpdateLayout();
  const std::uint64_t reached = signature.Of(*scene.world);
  inside->text = "seen through the view";
  EXPECT_NE(signature.Of(*scene.world), reached);
}

// A long masked list whose entries hold their drawn parts a few levels down; the check's walk is
// kept between frames, so these changes reach it without moving the world's change count.
struct ListScene : Scene {
  struct Entry {
    engine::Text* label = nullptr;
    engine::Image* back = nullptr;
    engine::RawImage* icon = nullptr;
  };
  // In list order: index i sits at y = -50 * i, so the front entry is in view and the back one,
  // index 499, is at -24950.
  std::vector<Entry> entries;

  // Builds View > Content > Entry > Row > Cell > Icon, with the image on the row and the text on
  // the cell. Scene's constructor has already run its tick by then, so the world is ticked and
  // laid out again for the list to have its rectangles.
  ListScene() {
    engine::GameObject* view = world->CreateObject("View");
    view->rect().SetSizeDelta({200, 200});
    view->AddComponent<engine::RectMask2D>();
    engine::GameObject* content = world->CreateObject("Content", view);
    for (int i = 0; i < 500; ++i) {
      engine::GameObject* entry = world->CreateObject("Entry", content);
      entry->rect().SetSizeDelta({200, 50});
      entry->rect().SetAnchoredPosition({0, -50.0f * static_cast<float>(i)});
      engine::GameObject* row = world->CreateObject("Row", entry);
      engine::GameObject* cell = world->CreateObject("Cell", row);
      Entry e;
      e.back = row->AddComponent<engine::Image>();
      e.label = cell->AddComponent<engine::Text>();
      e.icon = world->CreateObject("Icon", cell)->AddComponent<engine::RawImage>();
      e.icon->texture = std::make_shared<engine::Texture2D>(2, 2);
      entries.push_back(e);
    }
    world->Tick(0.1f);
    world->UpdateLayout();
  }
};

struct DeepChange {
  const char* name;
  std::size_t entry;  // 0 shows; the last is far below the view
  bool shows;
  std::function<void(ListScene::Entry&)> apply;
};
void PrintTo(const DeepChange& c, std::ostream* os) { *os << c.name; }

class RedrawDeepEntryTest : public ::testing::TestWithParam<DeepChange> {};

// Checks both directions with one body: the signature must differ from the baseline exactly when
// the case says the change shows. Two signatures are taken before the change, so it meets a
// FrameSignature that has already walked this list.
TEST_P(RedrawDeepEntryTest, AChangeSetDirectlyCountsWhereItShows) {
  ListScene scene;
  desktop::FrameSignature signature;
  const std::uint64_t before = signature.Of(*scene.world);
  scene.world->Tick(0.1f);
  scene.world->UpdateLayout();
  ASSERT_EQ(signature.Of(*scene.world), before) << "an unchanged frame";
  // The world's count is held against this after the change. Had it moved, the signature could
  // differ for that reason, and the case would say nothing about changes that only the kept walk
  // can find.
  const unsigned long long stamp = scene.world->changeStamp();
  GetParam().apply(scene.entries.at(GetParam().entry));
  scene.world->Tick(0.1f);
  scene.world->UpdateLayout();
  ASSERT_EQ(scene.world->changeStamp(), stamp) << "the change must not move the world's count";
  EXPECT_EQ(signature.Of(*scene.world) != before, GetParam().shows);
}

// These write fields or mark pixels instead of calling SetText as the smaller scene does, since
// the test demands an unmoved change count. Entries 0 and 1 lie at 0 and -50, inside the 200 high
// view.
INSTANTIATE_TEST_SUITE_P(
    DeepEntries, RedrawDeepEntryTest,
    ::testing::Values(
        DeepChange{"TextShown", 0, true, [](ListScene::Entry& e) { e.label->text = "changed"; }},
        DeepChange{"ColourShown", 1, true,
                   [](ListScene::Entry& e) {
                     e.back->color = {1, 0, 0, 1};
                   }},
        DeepChange{"PixelsShown", 1, true, [](ListScene::Entry& e) { e.icon->texture->MarkChanged(); }},
        DeepChange{"TextureShown", 0, true,
                   [](ListScene::Entry& e) { e.icon->texture = std::make_shared<engine::Texture2D>(4, 4); }},
        DeepChange{"TextOutOfView", 499, false, [](ListScene::Entry& e) { e.label->text = "changed"; }},
        DeepChange{"PixelsOutOfView", 499, false,
                   [](ListScene::Entry& e) { e.icon->texture->MarkChanged(); }}),
    padshelf_test::CaseNamer());

TEST(RedrawDeepEntry, ScrollingAnEntryIntoViewMakesItsChangesCount) {
  ListScene scene;
  desktop::FrameSignature signature;
  // The label sits on the cell, so three steps up pass the row and the entry and end at the
  // content.
  engine::GameObject* content = scene.entries.back().label->gameObject().parent()->parent()->parent();
  // The result is dropped on purpose: the call lets the signature walk the list in its unscrolled
  // place, so the scroll below has to be noticed by a walk that was already made.
  signature.Of(*scene.world);
  content->rect().SetAnchoredPosition({0, 50.0f * 499});  // the last entry now fills the view
  scene.world->UpdateLayout();
  const std::uint64_t scrolled = signature.Of(*scene.world);
  scene.entries.back().label->text = "changed";
  EXPECT_NE(signature.Of(*scene.world), scrolled);
  scene.entries.front().label->text = "changed";  // scrolled out of view
  // Taken after the front entry's first edit, so the check compares two different texts that are
  // both out of view.
  const std::uint64_t now = signature.Of(*scene.world);
  scene.entries.front().label->text = "changed again";
  EXPECT_EQ(signature.Of(*scene.world), now);
}

TEST(RedrawWake, AnOutsideCompletionWakesTheWaitingLoop) {
  engine::MainThreadQueue queue;
  // Atomic because the waker may run on the posting thread, while this thread reads the count.
  std::atomic<int> wakes{0};
  queue.SetWaker([&] { ++wakes; });
  std::thread worker([&] { queue.Post([] {}); });
  worker.join();
  EXPECT_EQ(wakes.load(), 1);
  // Waking does not run the task: it is still queued here, and Drain reports the one it ran.
  EXPECT_EQ(queue.Drain(), 1u);
  // The waker refers to a local that is destroyed before the queue, being declared after it. With
  // the waker cleared, a further Post must leave the count at 1.
  queue.SetWaker(nullptr);
  queue.Post([] {});
  EXPECT_EQ(wakes.load(), 1);
}

}  // namespace
