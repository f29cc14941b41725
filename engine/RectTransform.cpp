// RectTransform setters mark the layout dirty; reads bring it up to date first.
#include "engine/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

void RectTransform::CopyFrom(const RectTransform& o) {
  anchorMin_ = o.anchorMin_;
  anchorMax_ = o.anchorMax_;
  anchoredPosition_ = o.anchoredPosition_;
  sizeDelta_ = o.sizeDelta_;
  pivot_ = o.pivot_;
  z_ = o.z_;
  Changed();
}

void RectTransform::Changed() { owner_->world().MarkLayoutDirty(*owner_); }

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == anchorMin_) return;
  anchorMin_ = v;
  Changed();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == anchorMax_) return;
  anchorMax_ = v;
  Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  Changed();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Changed();
}
void RectTransform::SetPivot(Vector2 v) {
  if (v == pivot_) return;
  pivot_ = v;
  Changed();
}
void RectTransform::SetZ(float z) { z_ = z; }

Rect RectTransform::worldRect() const {
  World& w = owner_->world();
  if (!w.RectIsCurrent(*owner_)) w.UpdateLayout();
  return computed_;
}

Vector3 RectTransform::position() const {
  Rect r = worldRect();
  return {r.x + pivot_.x * r.width, r.y + pivot_.y * r.height, z_};
}

void RectTransform::SetPosition(Vector3 world) {
  z_ = world.z;
  SetPosition(Vector2{world.x, world.y});
}

void RectTransform::SetPosition(Vector2 target) {
  World& w = owner_->world();
  const float scale = w.canvasScale();
  if (scale <= 0) return;
  // Only the parent's rectangle is needed, so siblings waiting for their layout group cost nothing.
  GameObject* parent = owner_->parent();
  const Rect parentRect = parent ? parent->rect().worldRect() : w.canvasRect();
  const Rect now = AnchoredRect(*this, parentRect, scale);
  const Vector2 pivotNow{now.x + pivot_.x * now.width, now.y + pivot_.y * now.height};
  // NOTE: a child placed by a layout group is moved back by the group at the next layout pass.
  SetAnchoredPosition(anchoredPosition_ +
                      Vector2{(target.x - pivotNow.x) / scale, (target.y - pivotNow.y) / scale});
}

Vector2 RectTransform::size() const {
  const float scale = owner_->world().canvasScale();
  Rect r = worldRect();
  return scale > 0 ? Vector2{r.width / scale, r.height / scale} : Vector2{};
}

}  // namespace engine
