// FocusRing: four filled edges in window coordinates (y down).
#include "desktop/FocusRing.h"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

// Draws a rectangular outline as four filled strips on an SDL renderer. The input rectangles have
// y growing upward; they are widened by the line thickness, turned into whole SDL pixels and
// filled under a clip rectangle. Colour floats become bytes on the way, so 0.4 gives 102.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A y-up screen rectangle as SDL pixels.
SDL_Rect ToSdl(const engine::Rect& r, int screenHeight) {
  const int x0 = static_cast<int>(std::floor(r.x));
  const int x1 = static_cast<int>(std::ceil(r.xMax()));
  // SDL's y grows downward, so the upper edge becomes the smaller value: on a 720 high screen, y
  // 100 with height 50 gives top 570 and bottom 620.
  const int top = static_cast<int>(std::floor(static_cast<float>(screenHeight) - r.yMax()));
  const int bottom = static_cast<int>(std::ceil(static_cast<float>(screenHeight) - r.y));
  return {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
}

}  // namespace

void DrawFocusRing(SDL_Renderer* renderer, engine::Rect rect, engine::Rect clip, int screenHeight,
                   float canvasScale, const FocusRingStyle& style) {
  if (!renderer || rect.width <= 0 || rect.height <= 0) return;
  // At canvas scale 0.2 a thickness of 3 would be 0.6 pixels; the floor keeps it at one.
  const float t = std::max(1.0f, style.thickness * canvasScale);
  const engine::Rect outer{rect.x - t, rect.y - t, rect.width + 2 * t, rect.height + 2 * t};
  const engine::Rect grown{clip.x - t, clip.y - t, clip.width + 2 * t, clip.height + 2 * t};
  const SDL_Rect o = ToSdl(outer, screenHeight);
  const SDL_Rect c = ToSdl(grown, screenHeight);
  const int w = static_cast<int>(std::lround(t));
  const SDL_Rect edges[4] = {
      {o.x, o.y, o.w, w}, {o.x, o.y + o.h - w, o.w, w}, {o.x, o.y, w, o.h}, {o.x + o.w - w, o.y, w, o.h}};
  SDL_RenderSetClipRect(renderer, &c);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, Channel(style.color.r), Channel(style.color.g), Channel(style.color.b),
                         Channel(style.color.a));
  SDL_RenderFillRects(renderer, edges, 4);
  // The clip is renderer state and would cut later drawing if it stayed set.
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace desktop
