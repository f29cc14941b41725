// What a pointer press or drag at a screen point reaches, for the front end and the runner.
// Points are in screen pixels, origin bottom-left, y up.
#pragma once

#include <optional>

#include "engine/Math.h"

namespace engine {

class Button;
class GameObject;
class ScrollRect;
class World;

// The top-most (last drawn, in hierarchy order) shown object under the point that takes pointer
// input: one with an enabled Button (its rectangle), an enabled ScrollRect (its view rectangle)
// or an enabled Image or RawImage marked as a raycast target. Mask ancestors clip. An object on
// top blocks what lies below it, as a pop-up's background blocks the screen behind it.
GameObject* HitAt(World& world, Vector2 screenPoint);
// The button that a press at the point presses: the nearest enabled Button on the hit object or
// its ancestors, when it is interactable and shown; none when the hit leads to no such button.
Button* ButtonAt(World& world, Vector2 screenPoint);
// The scroll view that a drag starting at the point moves: the nearest enabled ScrollRect on the
// hit object or its ancestors.
ScrollRect* ScrollRectAt(World& world, Vector2 screenPoint);

// The nearest enabled scroll view whose content holds the object.
ScrollRect* EnclosingScroll(const GameObject& object);
// The part of the object's rectangle left by masks, enclosing scroll views and the screen; none
// when nothing of it is left.
std::optional<Rect> VisiblePart(const GameObject& object);
// A point where a pointer press reaches the button (the middle of its visible part when nothing
// lies on top there); none when the button is hidden, clipped away or covered.
std::optional<Vector2> PressPoint(Button& button);

}  // namespace engine
