// The focus ring drawn on a software renderer: a bright band next to the button and a dark edge
// outside it, both as thick as the style says in reference units at the canvas's scale, nothing over
// the button itself, and nothing outside the visible part it is clipped to.
#include <gtest/gtest.h>

#include <SDL.h>

#include "desktop/FocusRing.h"

namespace {

class FocusRingTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400, kHeight = 300;
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    SDL_SetRenderDrawColor(renderer_, 128, 128, 128, 255);  // a mid-grey screen
    SDL_RenderClear(renderer_);
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  // The red channel at a pixel (y down).
  int RedAt(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    return row[x * 4];
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(FocusRingTest, ABrightBandAndADarkEdgeAsThickAsTheStyleAtTheCanvasScale) {
  // A 100 × 60 button at (100, 100) from the bottom: rows 140..199 from the top, columns 100..199.
  const engine::Rect button{100, 100, 100, 60};
  const float scale = 1.5f;  // 6 and 3 reference units: 9 and 5 pixels (rounded)
  desktop::DrawFocusRing(renderer_, button, button, kHeight, scale);
  SDL_RenderPresent(renderer_);
  const int left = 100, top = kHeight - 160;
  EXPECT_EQ(RedAt(left + 5, top + 5), 128) << "the button itself is left alone";
  for (int d = 1; d <= 9; ++d) EXPECT_EQ(RedAt(left - d, top + 30), 255) << "bright band at " << d;
  for (int d = 10; d <= 14; ++d) EXPECT_LT(RedAt(left - d, top + 30), 16) << "dark edge at " << d;
  EXPECT_EQ(RedAt(left - 15, top + 30), 128) << "nothing beyond the ring";
  EXPECT_EQ(RedAt(left + 50, top - 1), 255) << "the top side too";
}

TEST_F(FocusRingTest, ABandClippedAwayWithItsButtonIsNotDrawn) {
  // Only the lower half of the button shows (a list scrolled it under its view's edge).
  const engine::Rect button{100, 100, 100, 60};
  const engine::Rect visible{100, 100, 100, 30};
  desktop::DrawFocusRing(renderer_, button, visible, kHeight, 1);
  SDL_RenderPresent(renderer_);
  EXPECT_EQ(RedAt(100 - 3, kHeight - 110), 255) << "beside the visible part";
  EXPECT_EQ(RedAt(150, kHeight - 161), 128) << "the top side lies beyond the clip";
}

}  // namespace
