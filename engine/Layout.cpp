// The layout pass: anchors and pivots place each rectangle inside its parent's; layout groups place
// their shown children. Only what changed since the last pass is recomputed, and hidden subtrees wait
// until they are shown.
#include <algorithm>

#include "engine/LayoutGroup.h"
#include "engine/Placement.h"
#include "engine/World.h"

namespace engine {

// Computes screen rectangles from the roots down, with AnchoredRect for free objects and a
// LayoutGroup's Arrange for the children it places. Changes only set flags: the marking methods
// flag an object and its ancestors, and UpdateLayout later follows those flags to the parts that
// need work. Scale and canvas rectangle come from SetScreenSize, which marks every root.
// RectIsCurrent tells whether a rectangle can be read without another pass.
Rect AnchoredRect(const RectTransform& t, Rect parent, float scale) {
  const float ax0 = parent.x + t.anchorMin().x * parent.width;
  const float ax1 = parent.x + t.anchorMax().x * parent.width;
  const float ay0 = parent.y + t.anchorMin().y * parent.height;
  const float ay1 = parent.y + t.anchorMax().y * parent.height;
  // Offsets are scaled, the anchor span is not: a parent 100 wide at x 0, anchors 0 and 1,
  // sizeDelta -20 and scale 2 give 100 - 40 = 60. With pivot 0.5 and no anchored offset, x becomes
  // 50 - 30 = 20.
  const float w = (ax1 - ax0) + t.sizeDelta().x * scale;
  const float h = (ay1 - ay0) + t.sizeDelta().y * scale;
  const float px = ax0 + (ax1 - ax0) * t.pivot().x + t.anchoredPosition().x * scale;
  const float py = ay0 + (ay1 - ay0) * t.pivot().y + t.anchoredPosition().y * scale;
  return {px - t.pivot().x * w, py - t.pivot().y * h, w, h};
}

void World::SetReferenceResolution(Vector2 r) {
  portraitReference_ = {std::max(1.0f, r.x), std::max(1.0f, r.y)};
  if (!landscape_) reference_ = portraitReference_;
  SetScreenSize(screenWidth_, screenHeight_);
}

void World::SetLandscapeReference(std::optional<Vector2> r) {
  if (r) r = Vector2{std::max(1.0f, r->x), std::max(1.0f, r->y)};
  landscapeReference_ = r;
  if (landscape_ && r) reference_ = *r;
  SetScreenSize(screenWidth_, screenHeight_);
}

void World::SwapPlacements(GameObject& root) {
  if (Placement* p = root.placement()) SwapPlacement(root, *p);
  for (GameObject* child : root.children_) SwapPlacements(*child);
}

void World::ShowPlacementOf(GameObject& root) {
  if (landscape_) SwapPlacements(root);
}

void World::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(0, width);
  screenHeight_ = std::max(0, height);
  // A minimised window (no size) keeps the layout it had.
  const bool wide = screenWidth_ > 0 && screenHeight_ > 0
                        ? landscapeReference_ && screenWidth_ > screenHeight_
                        : landscape_;
  if (wide != landscape_) {
    landscape_ = wide;
    reference_ = wide ? *landscapeReference_ : portraitReference_;
    ++placementStamp_;
    for (GameObject* root : roots_) SwapPlacements(*root);
    for (GameObject* root : templates_) SwapPlacements(*root);
  }
  const float sx = static_cast<float>(screenWidth_) / reference_.x;
  const float sy = static_cast<float>(screenHeight_) / reference_.y;
  canvasScale_ = std::min(sx, sy);
  if (landscape_) {
    // The landscape reference is the least room its layout needs: a screen of another shape (16:10)
    // gives the extra room to the anchors instead of bars.
    canvasRect_ = {0, 0, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
  } else {
    const float w = reference_.x * canvasScale_;
    const float h = reference_.y * canvasScale_;
    canvasRect_ = {(static_cast<float>(screenWidth_) - w) / 2, (static_cast<float>(screenHeight_) - h) / 2, w,
                   h};
  }
  for (GameObject* root : roots_) MarkLayoutDirty(*root);
  for (GameObject* root : templates_) MarkLayoutDirty(*root);
}

void World::MarkLayoutDirty(GameObject& object) {
  ++changeStamp_;  // where things lie, not what is shown
  object.layoutDirty_ = true;
  GameObject* parent = object.parent_;
  if (parent && !parent->arrangeDirty_ && parent->GetComponent<LayoutGroup>()) parent->arrangeDirty_ = true;
  for (GameObject* p = parent; p && !p->childLayoutDirty_; p = p->parent_) p->childLayoutDirty_ = true;
  layoutDirty_ = true;
}

void World::MarkArrangeDirty(GameObject& object) {
  ++changeStamp_;
  object.arrangeDirty_ = true;
  for (GameObject* p = object.parent_; p && !p->childLayoutDirty_; p = p->parent_)
    p->childLayoutDirty_ = true;
  layoutDirty_ = true;
}

bool World::RectIsCurrent(const GameObject& object) const {
  for (const GameObject* n = &object; n; n = n->parent_) {
    if (n->layoutDirty_) return false;
    // Any child of a group that must re-place its children may move (a child shown again becomes placed).
    if (n->parent_ && n->parent_->arrangeDirty_) return false;
  }
  return true;
}

void World::UpdateLayout() {
  if (!layoutDirty_) return;
  // Cleared first, so a mark made during the pass sets it again for the next call.
  layoutDirty_ = false;
  for (GameObject* root : roots_) LayoutNode(*root, canvasRect_, false);
  for (GameObject* root : templates_) LayoutNode(*root, canvasRect_, false);
}

void World::ShiftNode(GameObject& node, Rect parentRect, Vector2 by) {
  if (!node.activeSelf_) {
    // A hidden subtree keeps the rectangles it was last laid out with, its own and its children's
    // together, and is placed whole when it is shown: moving only its own would part them.
    node.layoutDirty_ = true;
    return;
  }
  RectTransform& t = node.rect_;
  Rect r = t.computed();
  r.x += by.x;
  r.y += by.y;
  t.SetComputed(r);
  if (node.layoutDirty_ || node.arrangeDirty_ || node.childLayoutDirty_) {
    LayoutNode(node, parentRect, true);  // what changed itself is placed as a move would place it
    return;
  }
  for (GameObject* child : node.children_) ShiftNode(*child, r, by);
}

void World::LayoutNode(GameObject& node, Rect parentRect, bool force) {
  if (!force && !node.layoutDirty_ && !node.arrangeDirty_ && !node.childLayoutDirty_) return;
  if (!node.activeSelf_) {
    // A hidden subtree is laid out when it is shown again (showing marks it), not while hidden: a
    // list that hides most of its thousands of entries lays out only the ones it shows.
    node.layoutDirty_ = true;
    return;
  }
  RectTransform& t = node.rect_;
  const bool recompute = force || node.layoutDirty_;
  const Rect before = t.computed();
  if (recompute && !t.drivenByLayout) t.SetComputed(AnchoredRect(t, parentRect, canvasScale_));
  // A node that only moved (a scrolled list's content) carries what is inside along instead of
  // placing and measuring it again: its size and arrangement are what they were.
  const Rect now = t.computed();
  if (!force && node.layoutDirty_ && !node.arrangeDirty_ && now.width == before.width &&
      now.height == before.height) {
    node.layoutDirty_ = false;
    node.childLayoutDirty_ = false;
    for (GameObject* child : node.children_) ShiftNode(*child, now, {now.x - before.x, now.y - before.y});
    return;
  }
  bool arranged = false;
  if (recompute || node.arrangeDirty_) {
    for (auto& c : node.components_) {
      LayoutGroup* group = c->asLayoutGroup();
      if (group && group->enabled()) {
        // The group marks the children it places as driven; the others follow their anchors.
        for (GameObject* child : node.children_) child->rect_.drivenByLayout = false;
        group->Arrange(node, t.computed(), canvasScale_);
        arranged = true;
        break;
      }
    }
  }
  node.layoutDirty_ = false;
  node.arrangeDirty_ = false;
  node.childLayoutDirty_ = false;
  for (GameObject* child : node.children_) LayoutNode(*child, t.computed(), recompute || arranged);
}

}  // namespace engine
