// Searches, sibling order, tags, paths and anchored layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Recorder.h"

using namespace engine;
using padshelf_test::Recorder;
using padshelf_test::TestWorld;
using testing::ElementsAre;

namespace {

class Hierarchy : public ::testing::Test, public TestWorld {
 protected:
  // root { a { a1 }, b (inactive) { b1 }, a }
  Hierarchy() {
    w().BeginSceneBuild();
    root = w().CreateObject("root");
    a = w().CreateObject("a", root);
    a1 = w().CreateObject("a1", a);
    b = w().CreateObject("b", root);
    b1 = w().CreateObject("b1", b);
    a2 = w().CreateObject("a", root);
    // The second object named "a" gets the label "a2", so search results can tell the two apart.
    for (auto [o, label] : {std::pair{a, "a"}, {a1, "a1"}, {b, "b"}, {b1, "b1"}, {a2, "a2"}})
      AddRecorder(o, label);
    // Only b is switched off. b1 keeps its own active flag and is hidden through its parent, which
    // the search and tag tests rely on.
    b->SetActive(false);
    b1->SetTag("SoundSource");
    a2->SetTag("SoundSource");
    w().EndSceneBuild();
  }
  static std::vector<std::string> Labels(const std::vector<Recorder*>& list) {
    std::vector<std::string> out;
    for (auto* r : list) out.push_back(r->label);
    return out;
  }
  GameObject *root, *a, *a1, *b, *b1, *a2;
};

TEST_F(Hierarchy, SearchesGoDepthFirstInSiblingOrder) {
  EXPECT_THAT(Labels(root->GetComponentsInChildren<Recorder>()), ElementsAre("a", "a1", "a2"));
  EXPECT_THAT(Labels(root->GetComponentsInChildren<Recorder>(true)), ElementsAre("a", "a1", "b", "b1", "a2"));
  // The search includes the object it starts from: with inactive ones allowed, b finds its own
  // recorder before that of b1.
  EXPECT_EQ(b->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(b->GetComponentInChildren<Recorder>(true)->label, "b");
}

TEST_F(Hierarchy, SiblingIndexReordersSearches) {
  // Moving a2 from place 2 to 0 shifts a and b along by one, and a1 still follows directly after
  // its parent.
  a2->SetSiblingIndex(0);
  EXPECT_EQ(a2->GetSiblingIndex(), 0);
  EXPECT_THAT(Labels(root->GetComponentsInChildren<Recorder>()), ElementsAre("a2", "a", "a1"));
  a2->SetAsLastSibling();
  EXPECT_EQ(a2->GetSiblingIndex(), 2);
}

TEST_F(Hierarchy, FindWithTagSkipsHiddenObjects) {
  // b1 carries the same tag and comes earlier in the tree, but its parent is inactive, so the
  // search passes on to a2. Once that is hidden too, nothing is left to find.
  EXPECT_EQ(w().FindWithTag("SoundSource"), a2);
  a2->SetActive(false);
  EXPECT_EQ(w().FindWithTag("SoundSource"), nullptr);
}

TEST_F(Hierarchy, PathsNameTheNthSiblingOfAName) {
  EXPECT_EQ(w().FindPath("/root/a"), a);
  // The index counts only siblings with the same name. b sits between the two but is not counted,
  // so a2 is [1] and [2] does not exist.
  EXPECT_EQ(w().FindPath("/root/a[1]"), a2);
  EXPECT_EQ(w().FindPath("/root/a/a1"), a1);
  EXPECT_EQ(w().FindPath("/root/a[2]"), nullptr);
  EXPECT_EQ(w().FindPath("/nope"), nullptr);
  EXPECT_EQ(a2->Path(), "/root/a[1]");
  EXPECT_EQ(w().FindPath(a2->Path()), a2);
}

TEST_F(Hierarchy, ReparentingFollowsTheNewParentsActiveState) {
  // a1 is itself active, so the loss of its active state and the OnDisable call come purely from
  // moving under the inactive b.
  a1->SetParent(b);
  EXPECT_FALSE(a1->activeInHierarchy());
  EXPECT_THAT(TestWorld::Calls(), testing::Contains("a1.OnDisable"));
  a1->SetParent(a1);  // a cycle is refused
  EXPECT_EQ(a1->parent(), b);
}

TEST(Layout, AnchorsPivotAndCanvasScalePlaceRectanglesInScreenPixels) {
  TestWorld t;
  World& w = t.w();
  w.SetScreenSize(1080, 1920);  // scale 2
  GameObject* full = w.CreateObject("full");
  full->rect().SetAnchorMin({0, 0});
  full->rect().SetAnchorMax({1, 1});
  full->rect().SetSizeDelta({0, 0});
  GameObject* top = w.CreateObject("top", full);
  top->rect().SetAnchorMin({0.5f, 1});
  top->rect().SetAnchorMax({0.5f, 1});
  top->rect().SetPivot({0.5f, 1});
  top->rect().SetSizeDelta({100, 40});
  top->rect().SetAnchoredPosition({10, -20});
  Rect r = top->rect().worldRect();
  // Both anchors sit on one point, so the size is the size delta times the scale: 100 by 40
  // becomes 200 by 80.
  EXPECT_FLOAT_EQ(r.width, 200);
  EXPECT_FLOAT_EQ(r.height, 80);
  // The anchor is the middle of the top edge, (540, 1920) in pixels. The offset (10, -20) doubles
  // to (20, -40), and since the pivot is also top middle, the position is (560, 1880).
  EXPECT_FLOAT_EQ(top->rect().position().x, 540 + 20);
  EXPECT_FLOAT_EQ(top->rect().position().y, 1920 - 40);
  // A letterboxed window keeps the proportions.
  w.SetScreenSize(1080, 960);
  // Scale 2 at 1080 by 1920 means a canvas of 540 by 960. Here the width would allow 2 but the
  // height only 1, and the smaller wins.
  EXPECT_FLOAT_EQ(w.canvasScale(), 1);
  // At scale 1 the canvas is 540 pixels wide in a window of 1080, leaving 270 on each side.
  EXPECT_FLOAT_EQ(full->rect().worldRect().x, 270);
  // Minimised windows do not divide by zero.
  w.SetScreenSize(0, 0);
  EXPECT_FLOAT_EQ(w.canvasScale(), 0);
  // Placing by screen position has to cope with a zero scale. No expectation follows; the call
  // just has to return.
  top->rect().SetPosition(Vector2{1, 1});
}

}  // namespace
