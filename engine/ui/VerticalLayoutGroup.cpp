// Vertical layout: the main (vertical) axis shares out the space left over among the children
// that expand, the cross axis fits each child into the width inside the padding.
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/World.h"

namespace engine {

// Snapshot of the settings that Arrange reads. Arrange stores it in arranged_ and Update compares
// against it. The values fill Settings by position, so their order must match the struct: swapping
// two of the bools would still compile.
VerticalLayoutGroup::Settings VerticalLayoutGroup::Current() const {
  return {padding,
          spacing,
          childAlignment,
          childControlWidth,
          childControlHeight,
          childForceExpandWidth,
          childForceExpandHeight};
}

void VerticalLayoutGroup::SetDirty() { world().MarkArrangeDirty(gameObject()); }

void VerticalLayoutGroup::Update() {
  // Settings are plain public fields without setters, so a write shows up only in this comparison.
  // It asks again each frame until Arrange has stored the new settings.
  if (!(Current() == arranged_)) SetDirty();
}

void VerticalLayoutGroup::Arrange(GameObject& self, Rect selfRect, float scale) {
  // Stored before the early return, so a group with no shown children also stops asking.
  arranged_ = Current();
  std::vector<GameObject*> shown;
  for (GameObject* child : self.children())
    if (child->activeSelf()) shown.push_back(child);
  // Also keeps shown.size() - 1 below from wrapping around, as the size is unsigned.
  if (shown.empty()) return;

  const float padL = static_cast<float>(padding.left) * scale, padT = static_cast<float>(padding.top) * scale;
  const float padH = static_cast<float>(padding.horizontal()) * scale;
  const float padV = static_cast<float>(padding.vertical()) * scale;
  const float gap = spacing * scale;
  const float alignX = AnchorX(childAlignment);
  const float alignY = AnchorFromTop(childAlignment);

  // Main axis: total preferred height and the flexible weights.
  float totalHeight = padV + gap * static_cast<float>(shown.size() - 1);
  float totalFlexible = 0;
  for (GameObject* child : shown) {
    totalHeight += child->rect().sizeDelta().y * scale;
    if (childForceExpandHeight) totalFlexible += 1;
  }
  float y = padT;  // offset from the top
  float perFlexible = 0;
  // Height 400, no padding, gap 10 and three children of 100 give a total of 320 and a surplus of
  // 80. Expanding children get about 26.7 each; otherwise a middle alignment starts the stack at
  // 40. Without a surplus the children keep their heights and run past the bottom.
  const float surplus = selfRect.height - totalHeight;
  if (surplus > 0) {
    if (totalFlexible == 0) {
      y = padT + surplus * alignY;
    } else {
      perFlexible = surplus / totalFlexible;
    }
  }

  const float innerWidth = selfRect.width - padH;
  for (GameObject* child : shown) {
    RectTransform& r = child->rect();
    const Vector2 own{r.sizeDelta().x * scale, r.sizeDelta().y * scale};

    // Cross axis: the slot is the inner width, limited to the child's size unless it expands.
    const float slotW = std::max(
        own.x, childForceExpandWidth ? std::min(innerWidth, selfRect.width) : std::min(innerWidth, own.x));
    // With an inner width of 200, a centred child of 100 that doesn't expand starts 50 in. A child
    // wider than the inner width makes the difference negative, so centring lets it overhang both
    // sides equally.
    const float slotX = padL + (innerWidth - slotW) * alignX;
    const float width = childControlWidth ? slotW : own.x;
    const float x = childControlWidth ? slotX : slotX + (slotW - own.x) * alignX;

    // Main axis.
    const float slotH = own.y + (childForceExpandHeight ? perFlexible : 0);
    const float height = childControlHeight ? slotH : own.y;
    const float top = childControlHeight ? y : y + (slotH - own.y) * alignY;

    // The offsets count down from the top while a rectangle's y is its lower edge, hence yMax less
    // top and height: 500 - 40 - 100 gives 360.
    r.SetComputed({selfRect.x + x, selfRect.yMax() - top - height, width, height});
    r.drivenByLayout = true;
    // Advances by the slot, not the child's height, so a child that keeps its own size still takes
    // up its share of the surplus.
    y += slotH + gap;
  }
}

void VerticalLayoutGroup::Describe(TypeInfo<VerticalLayoutGroup>& t) {
  // A new setting belongs here and also in Settings and Current, or Update will not notice changes
  // to it.
  t.inherit<LayoutGroup>()
      .field("padding", &VerticalLayoutGroup::padding)
      .field("spacing", &VerticalLayoutGroup::spacing)
      .placement()
      .field("childAlignment", &VerticalLayoutGroup::childAlignment)
      .placement()
      .field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
      .placement()
      .field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
      .placement()
      .field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
      .placement()
      .field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight)
      .placement();
}

}  // namespace engine
