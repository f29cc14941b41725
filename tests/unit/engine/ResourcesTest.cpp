// Texture pictures: PNG coding keeps every pixel (alpha not premultiplied), and decoding is safe on
// several threads at once while the main thread encodes.
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Builds a small picture with varied colours, which the tests encode to PNG and decode again,
// whole or cut short. Some pixels have zero alpha but keep their colour, so a coder that
// premultiplies alpha would lose it and fail the comparison.
engine::Texture2D Picture() {
  engine::Texture2D texture(7, 5, "picture");
  for (int y = 0; y < texture.height(); ++y)
    for (int x = 0; x < texture.width(); ++x)
      texture.SetPixel(x, y, {x / 6.0f, y / 4.0f, 0.25f, (x + y) % 3 == 0 ? 0.0f : (x + y) / 10.0f});
  return texture;
}

TEST(Texture2DCoding, DecodingGivesBackEveryPixelOnManyThreadsAtOnce) {
  const engine::Texture2D original = Picture();
  const std::vector<std::uint8_t> png = original.EncodeToPNG().value();
  std::atomic<int> wrong{0};
  std::vector<std::thread> decoders;
  for (int t = 0; t < 4; ++t) {
    decoders.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        auto decoded = engine::Texture2D::DecodeImage(png, "picture");
        // The threads just count mismatches in an atomic; the check waits until they are joined.
        if (!decoded || (*decoded)->pixels() != original.pixels()) ++wrong;
      }
    });
  }
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(original.EncodeToPNG()) << "encoding beside the decoders";
  for (auto& decoder : decoders) decoder.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(Texture2DCoding, ACutShortPngIsRefusedWithItsName) {
  std::vector<std::uint8_t> png = Picture().EncodeToPNG().value();
  // Half the bytes still begin like a PNG, so the decoder has to notice the missing end.
  png.resize(png.size() / 2);
  auto decoded = engine::Texture2D::DecodeImage(png, "half.png");
  ASSERT_FALSE(decoded);
  EXPECT_NE(decoded.error().message.find("'half.png'"), std::string::npos) << decoded.error().message;
}

}  // namespace
