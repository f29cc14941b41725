// Pictures decoded ahead of their first draw: the pixels drawn are the picture's own whatever the
// order of decode, copy, resize and decoder shutdown, and only what is shown is picked.
#include "engine/PictureDecoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "support/Recorder.h"

using namespace engine;
using padshelf_test::TestWorld;
using testing::ElementsAre;

namespace {

// Red follows the column and green the row, so a picture that is shifted, mirrored or swapped with
// its neighbour no longer equals the source. In the 64 x 48 picture, pixel (32, 12) has red 32 /
// 64 = 0.5 and green 12 / 48 = 0.25.
Texture2D Pattern(int w, int h) {
  Texture2D t(w, h, "pattern");
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, {x / float(w), y / float(h), 0.5f, 1});
  return t;
}

// Encodes the source to PNG and builds a texture from those bytes, which stays undecoded until its
// pixels are first asked for. PNG is lossless, so the tests can compare the decoded bytes with the
// source exactly.
std::shared_ptr<Texture2D> Lazy(const Texture2D& source, const std::string& name) {
  auto png = source.EncodeToPNG();
  EXPECT_TRUE(png);
  auto lazy = Texture2D::FromEncoded(*png, name);
  EXPECT_TRUE(lazy);
  return *lazy;
}

TEST(PictureDecoder, APictureDecodedAheadIsTheOneDrawnAndADecodedOneIsLeftAlone) {
  const Texture2D source = Pattern(64, 48);
  PictureDecoder decoder(2);
  std::vector<std::shared_ptr<Texture2D>> pictures;
  for (int i = 0; i < 6; ++i) pictures.push_back(Lazy(source, "p" + std::to_string(i)));
  for (const auto& p : pictures) decoder.Decode(p);
  decoder.Decode(pictures[0]);  // asked twice
  for (const auto& p : pictures) {
    // Still false even if a worker has long finished: the texture takes over the result only when
    // pixels() is called. That keeps this check independent of thread timing.
    EXPECT_FALSE(p->decoded());
    EXPECT_EQ(p->pixels(), source.pixels()) << p->name();
    EXPECT_TRUE(p->decoded());
  }
  const std::uint64_t version = pictures[1]->version();
  // The source has red 0 at (0, 0), so a red of 1 after the next Decode proves that the PNG's
  // pixels did not overwrite the edit.
  pictures[1]->SetPixel(0, 0, {1, 0, 0, 1});
  decoder.Decode(pictures[1]);
  EXPECT_EQ(pictures[1]->GetPixel(0, 0).r, 1);
  EXPECT_GT(pictures[1]->version(), version);
}

TEST(PictureDecoder, CopiesResizesAndAStoppedDecoderKeepThePicturesRight) {
  const Texture2D source = Pattern(40, 30);
  auto copied = Lazy(source, "copied");
  auto resized = Lazy(source, "resized");
  auto left = Lazy(source, "left");
  {
    // One worker for three requests, so `left` can still be waiting in the queue when the block
    // ends.
    PictureDecoder decoder(1);
    decoder.Decode(copied);
    decoder.Decode(resized);
    decoder.Decode(left);
    const Texture2D copy = *copied;  // waits for the decode; both hold the pixels
    EXPECT_EQ(copy.pixels(), source.pixels());
    EXPECT_EQ(copied->pixels(), source.pixels());
    resized->Resize(2, 2);  // the decode running ahead is dropped
    // 2 x 2 pixels of four bytes make 16, all zero: a late decode result must not bring back the
    // 40 x 30 picture.
    EXPECT_EQ(resized->pixels(), std::vector<std::uint8_t>(16, 0));
  }  // the decoder stops, maybe before it came to `left`
  EXPECT_EQ(left->pixels(), source.pixels());
  EXPECT_EQ(resized->width(), 2);
}

TEST(PictureDecoder, ABrokenBodyDecodedAheadIsLoggedAtFirstUseOnTheMainThread) {
  Log::SetEcho(false);
  Log::Clear();
  // The first 40 bytes of a PNG hold its 8-byte signature and 25-byte header chunk and break off
  // in the next chunk. The size is therefore known and FromEncoded succeeds, while the pixels
  // cannot be decoded.
  auto png = Texture2D(4, 4, "broken").EncodeToPNG();
  ASSERT_TRUE(png);
  auto lazy = Texture2D::FromEncoded(std::vector<std::uint8_t>(png->begin(), png->begin() + 40), "broken");
  ASSERT_TRUE(lazy);
  {
    PictureDecoder decoder;
    decoder.Decode(*lazy);
  }  // decoded (or given back) by now, and nothing logged yet
  EXPECT_TRUE(Log::Lines().empty());
  // The broken picture keeps its 4 x 4 size and reads as 4 * 4 * 4 = 64 zero bytes. This first
  // read is what writes the log line.
  EXPECT_EQ((*lazy)->pixels(), std::vector<std::uint8_t>(64, 0));
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_THAT(Log::Lines().back().text, testing::HasSubstr("'broken' could not be decoded"));
}

class ShownPicturesTest : public ::testing::Test, public TestWorld {};

TEST_F(ShownPicturesTest, OnlyEnabledPicturesOnActiveObjectsEachOnce) {
  auto texture = [](const char* name) { return std::make_shared<Texture2D>(2, 2, name); };
  auto sprite = [](std::shared_ptr<Texture2D> t) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(t);
    return s;
  };
  auto shown = texture("shown"), raw = texture("raw"), hidden = texture("hidden"),
       disabled = texture("disabled");
  GameObject* root = w().CreateObject("root");
  root->AddComponent<Image>()->sprite = sprite(shown);
  // A second Sprite around the same texture: duplicates are judged by texture, not by sprite or
  // component.
  w().CreateObject("again", root)->AddComponent<Image>()->sprite = sprite(shown);
  w().CreateObject("raw", root)->AddComponent<RawImage>()->texture = raw;
  w().CreateObject("noSprite", root)->AddComponent<Image>();
  GameObject* off = w().CreateObject("off", root);
  // `inside` is itself active and enabled; only its parent's state hides it.
  w().CreateObject("inside", off)->AddComponent<Image>()->sprite = sprite(hidden);
  off->SetActive(false);
  Image* notEnabled = w().CreateObject("notEnabled", root)->AddComponent<Image>();
  notEnabled->sprite = sprite(disabled);
  notEnabled->SetEnabled(false);
  EXPECT_THAT(ShownPictures(w()), ElementsAre(shown, raw));
  off->SetActive(true);
  EXPECT_THAT(ShownPictures(w()), ElementsAre(shown, raw, hidden));
}

}  // namespace
