// What the world keeps between changes: object paths, cached component searches and pictures
// decoded on first use; each must follow every change that affects it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "support/Recorder.h"

using namespace engine;
using padshelf_test::Recorder;
using padshelf_test::TestWorld;
using testing::ElementsAre;

namespace {

// Changes the object tree, then asks again for a path or a component search, so that a cached
// answer left out of date would show as a wrong one. The picture tests read the size and pixels of
// an encoded texture, and check when it is decoded and what a damaged body gives.
class CachesTest : public ::testing::Test, public TestWorld {};

TEST_F(CachesTest, PathsFollowRenamesMovesAndRemovals) {
  GameObject* list = w().CreateObject("List");
  GameObject* a = w().CreateObject("Entry", list);
  GameObject* b = w().CreateObject("Entry", list);
  GameObject* c = w().CreateObject("Entry", list);
  // A number marks the position among siblings of the same name, starting from the second, so the
  // third Entry is [2].
  EXPECT_EQ(c->Path(), "/List/Entry[2]");
  // c itself is untouched here; only its sibling's new name moves it from [2] to [1].
  b->SetName("Other");
  EXPECT_EQ(c->Path(), "/List/Entry[1]");
  EXPECT_EQ(b->Path(), "/List/Other");
  c->SetAsFirstSibling();
  EXPECT_EQ(c->Path(), "/List/Entry");
  EXPECT_EQ(a->Path(), "/List/Entry[1]");
  w().DestroyImmediate(c);
  EXPECT_EQ(a->Path(), "/List/Entry");
  GameObject* holder = w().CreateObject("Holder");
  a->SetParent(holder);
  EXPECT_EQ(a->Path(), "/Holder/Entry");
  // The parent's name is part of b's path, so renaming the parent must also drop what was kept for
  // its children.
  list->SetName("Renamed");
  EXPECT_EQ(b->Path(), "/Renamed/Other");
}

TEST_F(CachesTest, CachedSearchesFollowAddsRemovalsAndActivation) {
  GameObject* root = w().CreateObject("root");
  Recorder* first = AddRecorder(root, "first");
  EXPECT_THAT(w().CachedComponents<Recorder>(), ElementsAre(first));
  GameObject* child = w().CreateObject("child", root);
  Recorder* second = AddRecorder(child, "second");
  EXPECT_THAT(w().CachedComponents<Recorder>(), ElementsAre(first, second));
  child->SetActive(false);
  EXPECT_THAT(w().CachedComponents<Recorder>(), ElementsAre(first));
  child->SetActive(true);
  w().DestroyImmediate(first);
  EXPECT_THAT(w().CachedComponents<Recorder>(), ElementsAre(second));
}

TEST(LazyPicture, APngIsSizedAtOnceAndDecodedOnFirstUse) {
  Texture2D source(3, 2, "dot");
  source.SetPixel(1, 0, {1, 0, 0, 1});
  auto png = source.EncodeToPNG();
  ASSERT_TRUE(png);
  auto lazy = Texture2D::FromEncoded(*png, "dot");
  ASSERT_TRUE(lazy);
  EXPECT_FALSE((*lazy)->decoded());
  EXPECT_EQ((*lazy)->width(), 3);
  EXPECT_EQ((*lazy)->height(), 2);
  EXPECT_EQ((*lazy)->pixels(), source.pixels());
  EXPECT_TRUE((*lazy)->decoded());
}

TEST(LazyPicture, ABrokenBodyIsLoggedWhenFirstUsedAndShowsTransparent) {
  // The log is shared, so it is emptied first; the last line is then from this test.
  Log::SetEcho(false);
  Log::Clear();
  Texture2D source(4, 4, "broken");
  auto png = source.EncodeToPNG();
  ASSERT_TRUE(png);
  // A PNG signature and header chunk take 33 bytes, so the size can still be read from these 40
  // while the pixel data is lost.
  std::vector<std::uint8_t> cut(png->begin(), png->begin() + 40);  // header, then nothing
  auto lazy = Texture2D::FromEncoded(cut, "broken");
  ASSERT_TRUE(lazy);
  EXPECT_EQ((*lazy)->GetPixel(0, 0).a, 0);
  EXPECT_EQ((*lazy)->pixels().size(), 4u * 4u * 4u);
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_THAT(Log::Lines().back().text, testing::HasSubstr("'broken' could not be decoded"));
  // Not a PNG: decoded at once, so the error comes back now.
  EXPECT_FALSE(Texture2D::FromEncoded({1, 2, 3}, "junk"));
}

}  // namespace
