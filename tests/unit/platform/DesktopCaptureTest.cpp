// Capture: reading a render target back into a texture the way the share snapshot does, and
// saving textures as PNG files atomically.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/DesktopCapture.h"
#include "platform/DesktopDevice.h"
#include "platform/testing/FakeDevice.h"

namespace fs = std::filesystem;
using engine::Color;
using platform::CaptureRequest;
using platform::DesktopCapture;

namespace {

// A 4 x 3 target whose pixel (x, row-from-top) has red = x/4 and green = row/3.
void Paint(engine::RenderTexture& target) {
  // Alpha is 0.25, not 1, so a copy that keeps the target's alpha can be told from one that forces
  // it opaque.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) target.contents().SetPixel(x, y, Color{x / 4.0f, y / 3.0f, 0.5f, 0.25f});
  }
}

class DesktopCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override { Paint(target); }
  // The active target is static state shared by all tests. Resetting it keeps a pointer to one
  // test's local target from reaching the next test.
  void TearDown() override { engine::RenderTexture::active = nullptr; }

  // Declared before `capture`, which is constructed from it: members are initialised in
  // declaration order.
  platform::doubles::FakeDevice device;
  DesktopCapture capture{device};
  engine::RenderTexture target{4, 3, "rt"};
};

TEST_F(DesktopCaptureTest, CopiesTheTargetFromItsBottomLeftCorner) {
  auto texture = capture.CaptureToTexture({8, 8, &target, false});
  ASSERT_TRUE(texture) << texture.error().message;
  ASSERT_EQ((*texture)->width(), 8);
  ASSERT_EQ((*texture)->height(), 8);
  // The target's rows end up at the bottom of the taller texture, in the same order.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Rows count from the top, so a 3-row target in an 8-row texture starts at row 8 - 3 = 5;
      // its last row, y = 2, lands in row 7.
      EXPECT_EQ((*texture)->GetPixel(x, 5 + y), target.contents().GetPixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ((*texture)->GetPixel(4, 7), (Color{0, 0, 0, 0})) << "beyond the target's width";
  EXPECT_EQ((*texture)->GetPixel(0, 0), (Color{0, 0, 0, 0})) << "above the target's height";
}

TEST_F(DesktopCaptureTest, AnOpaqueCaptureHasFullAlphaAndTheActiveTargetIsRestored) {
  engine::RenderTexture other(2, 2, "other");
  engine::RenderTexture::active = &other;
  auto texture = capture.CaptureToTexture({4, 4, &target, true});
  ASSERT_TRUE(texture);
  EXPECT_EQ(engine::RenderTexture::active, &other);
  // The offset is 4 - 3 = 1, so row 3 holds the target's row 2, painted with alpha 0.25 and
  // returned as 1. Row 0 lies above the target and is opaque black.
  EXPECT_EQ((*texture)->GetPixel(1, 3).a, 1.0f);
  EXPECT_EQ((*texture)->GetPixel(3, 0), (Color{0, 0, 0, 1}));

  // Without a source of its own, the active target is read.
  auto fromActive = capture.CaptureToTexture({2, 2, nullptr, false});
  ASSERT_TRUE(fromActive);
  // `other` is still active and has exactly the requested 2 x 2 size, so there is no padding and
  // the whole buffers can be compared.
  EXPECT_EQ((*fromActive)->pixels(), other.contents().pixels());
}

TEST_F(DesktopCaptureTest, RefusesBadSizesAndAMissingSource) {
  // The target is valid in each round, so the size alone causes the refusal: zero, negative, or
  // far too large.
  for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {100000, 10}}) {
    auto texture = capture.CaptureToTexture({w, h, &target, true});
    ASSERT_FALSE(texture);
    EXPECT_TRUE(texture.error().message.starts_with("capture: cannot make a")) << texture.error().message;
  }
  // Precondition of the next check: with a null source and no active target, no screen readback
  // may be current either.
  ASSERT_EQ(engine::ScreenReadback::current, nullptr);
  auto nothing = capture.CaptureToTexture({4, 4, nullptr, true});
  ASSERT_FALSE(nothing);
  EXPECT_TRUE(nothing.error().message.starts_with("capture: there is no render target"));
}

TEST_F(DesktopCaptureTest, SavesAPngThatDecodesToTheSamePixels) {
  // mkdtemp overwrites the trailing X characters in place, so it needs this writable string.
  std::string pattern = (fs::temp_directory_path() / "padshelf-capture-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  platform::DesktopDevice realDevice{platform::DesktopDeviceSettings{}};
  DesktopCapture realCapture(realDevice);
  const std::string path = (dir / "shared img.png").string();

  auto texture = realCapture.CaptureToTexture({4, 3, &target, false});
  ASSERT_TRUE(texture);
  ASSERT_TRUE(realCapture.SavePNG(**texture, path));
  ASSERT_TRUE(realCapture.SavePNG(**texture, path)) << "a second share replaces the file";

  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto decoded = engine::Texture2D::DecodeImage(bytes, "shared img.png");
  ASSERT_TRUE(decoded) << decoded.error().message;
  // PNG is lossless, and the capture was not made opaque, so alpha takes part in this exact
  // comparison.
  EXPECT_EQ((*decoded)->pixels(), (*texture)->pixels());
  // A single entry shows that the second save replaced the first and that no temporary file stayed
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
  fs::remove_all(dir);
}

TEST_F(DesktopCaptureTest, SaveFailuresComeBackAsErrors) {
  // Checked before `writeError` is set, so this failure is not the injected one.
  EXPECT_FALSE(capture.SavePNG(engine::Texture2D(), "/any/empty.png")) << "an empty texture";
  device.writeError = "device: cannot write /x.png: disk full";
  auto failed = capture.SavePNG(target.contents(), "/x.png");
  ASSERT_FALSE(failed);
  // The device's message must pass through SavePNG unchanged.
  EXPECT_EQ(failed.error().message, "device: cannot write /x.png: disk full");
}

}  // namespace
