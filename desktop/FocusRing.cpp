// FocusRing: two bands of four filled edges each, in window coordinates (y down).
#include "desktop/FocusRing.h"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

// Turns a y-up button rectangle into ring bands filled through an SDL renderer. DrawFocusRing
// scales and rounds the two thicknesses, sets the clip, and has Band draw the outer edge and then
// the bright band. Band grows the rectangle and uses ToSdl to flip it into window pixels.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A y-up screen rectangle as SDL pixels.
SDL_Rect ToSdl(const engine::Rect& r, int screenHeight) {
  const int x0 = static_cast<int>(std::floor(r.x));
  const int x1 = static_cast<int>(std::ceil(r.xMax()));
  // The flip swaps the edges: on a 1080 high target, y 100 to 150 becomes top 930 and bottom 980.
  // Floor and ceil round outwards, so partly covered pixels count.
  const int top = static_cast<int>(std::floor(static_cast<float>(screenHeight) - r.yMax()));
  const int bottom = static_cast<int>(std::ceil(static_cast<float>(screenHeight) - r.y));
  return {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
}

engine::Rect Grown(const engine::Rect& r, float by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// The band between `inner` grown by `from` and by `to` (pixels), in one colour.
void Band(SDL_Renderer* renderer, const engine::Rect& inner, float from, float to, int screenHeight,
          const engine::Color& color) {
  const SDL_Rect o = ToSdl(Grown(inner, to), screenHeight);
  const int w = static_cast<int>(std::lround(to - from));
  if (w <= 0) return;
  const SDL_Rect edges[4] = {
      {o.x, o.y, o.w, w}, {o.x, o.y + o.h - w, o.w, w}, {o.x, o.y, w, o.h}, {o.x + o.w - w, o.y, w, o.h}};
  SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  SDL_RenderFillRects(renderer, edges, 4);
}

}  // namespace

void DrawFocusRing(SDL_Renderer* renderer, engine::Rect rect, engine::Rect clip, int screenHeight,
                   float canvasScale, const FocusRingStyle& style) {
  if (!renderer || rect.width <= 0 || rect.height <= 0) return;
  // The bright band keeps at least one pixel, while the edge may shrink to nothing. At scale 1.5,
  // thicknesses 6 and 3 give 9 and 5 pixels.
  const float bright = std::max(1.0f, std::round(style.thickness * canvasScale));
  const float edge = std::max(0.0f, std::round(style.edgeThickness * canvasScale));
  const SDL_Rect c = ToSdl(Grown(clip, bright + edge), screenHeight);
  SDL_RenderSetClipRect(renderer, &c);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  Band(renderer, rect, bright, bright + edge, screenHeight, style.edge);
  Band(renderer, rect, 0, bright, screenHeight, style.color);
  // Removes the clip, which would otherwise cut off later drawing.
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace desktop
