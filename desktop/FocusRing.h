// The gamepad focus ring: an outline drawn around the focused button after the UI.
#pragma once

#include <SDL.h>

#include "engine/Math.h"

namespace desktop {

struct FocusRingStyle {
  engine::Color color{0.4f, 0.9f, 1.0f,
                      1};  // light cyan: stands out on the dark screens and the amber buttons
  float thickness = 3;     // reference units, scaled with the canvas
};

// Draws the outline just outside `rect` (screen pixels, y up, on a target `screenHeight` high),
// clipped to `clip` (the visible part of the button, grown by the outline).
void DrawFocusRing(SDL_Renderer* renderer, engine::Rect rect, engine::Rect clip, int screenHeight,
                   float canvasScale, const FocusRingStyle& style = {});

}  // namespace desktop
