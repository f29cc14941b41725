// The layout rectangle every object carries: anchors, anchored position, size relative to the
// anchors and pivot (what code sets), and the computed rectangle in screen pixels (what code reads).
#pragma once

#include "engine/Math.h"

namespace engine {

class GameObject;

class RectTransform {
 public:
  explicit RectTransform(GameObject* owner) : owner_(owner) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;
  // Copies the set values (not the owner or the computed rectangle).
  void CopyFrom(const RectTransform& other);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 pivot() const { return pivot_; }
  float z() const { return z_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetPivot(Vector2 v);
  void SetZ(float z);

  // Computed, in screen pixels with the origin bottom-left (brought up to date on read).
  Rect worldRect() const;
  float width() const { return worldRect().width; }
  float height() const { return worldRect().height; }
  // World position of the pivot, with the depth.
  Vector3 position() const;
  // Moves the pivot to a world position by changing the anchored position; z is kept when absent.
  void SetPosition(Vector3 world);
  void SetPosition(Vector2 world);
  // Size in reference units (before the canvas scale).
  Vector2 size() const;

  // Layout internals.
  void SetComputed(Rect r) { computed_ = r; }
  Rect computed() const { return computed_; }
  GameObject* owner() const { return owner_; }
  // Set by a parent's layout group: position and size come from the group, not from the anchors.
  bool drivenByLayout = false;

 private:
  void Changed();

  GameObject* owner_;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
  Vector2 pivot_{0.5f, 0.5f};
  float z_ = 0;
  Rect computed_{};
};

// Where anchors, size, anchored position and pivot put a rectangle inside `parent` (pixels).
Rect AnchoredRect(const RectTransform& t, Rect parent, float scale);

}  // namespace engine
