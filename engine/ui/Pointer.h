// What a pointer press or drag at a screen point reaches, for the front end and the runner.
// Points are in screen pixels, origin bottom-left, y up.
#pragma once

#include <optional>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Button;
class Component;
class GameObject;
class ScrollRect;
class World;

// A shown object that takes pointer input, clips what lies under it or carries an enabled button.
struct PointerTarget {
  GameObject* object = nullptr;
  bool mayTakeInput = false;  // it carries an enabled button, scroll view or image
  Button* button = nullptr;   // its first enabled button
  int clip = -1;              // the nearest target above it (itself left out) that clips; -1: none
  bool clips = false;         // it carries an enabled Mask or RectMask2D
};
// The shown targets in hierarchy (drawing) order, from one walk of the tree kept until the world's
// shownStamp() changes: scrolling and other layout moves keep it, and each use reads the rectangles.
struct PointerIndex {
  unsigned long long stamp = 0;
  std::vector<PointerTarget> targets;
};
// The rectangle in which a target takes pointer input now (an image's raycastTarget is read here); none
// when it takes none.
std::optional<Rect> InputRectOf(const PointerTarget& target);
// Each target's clip: the intersection of the masks above it and its own; none where nothing clips.
std::vector<std::optional<Rect>> TargetClips(const std::vector<PointerTarget>& targets);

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
