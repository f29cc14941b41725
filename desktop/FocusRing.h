// The gamepad focus ring: an outline drawn around the focused button after the UI, thick and in two
// tones (a bright band with a dark edge outside it) so that it reads on light and dark buttons alike
// from across a room.
#pragma once

#include <SDL.h>

#include "engine/Math.h"

namespace desktop {

struct FocusRingStyle {
  engine::Color color{1, 1, 1, 1};            // the bright band: white stands out on the dark screens
  engine::Color edge{0.02f, 0.04f, 0.1f, 1};  // the dark edge around it, for the amber buttons and light art
  float thickness = 6;                        // the bright band, in reference units (scaled with the canvas)
  float edgeThickness = 3;                    // the dark edge, in reference units
};

// Draws the ring just outside `rect` (screen pixels, y up, on a target `screenHeight` high), the bright
// band nearest the button, clipped to `clip` (the visible part of the button, grown by the ring).
void DrawFocusRing(SDL_Renderer* renderer, engine::Rect rect, engine::Rect clip, int screenHeight,
                   float canvasScale, const FocusRingStyle& style = {});

}  // namespace desktop
