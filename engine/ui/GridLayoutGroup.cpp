// Grid layout: cell counts from the constraint or the free space, then each shown child's cell,
// filled along the start axis from the start corner, the block aligned inside the padding.
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/World.h"

namespace engine {

namespace {

// Places a group's shown children in equal cells, working in scaled pixels. Arrange picks column
// and row counts, trims them to the block in use, aligns that block inside the padding and writes
// each child's rectangle. It also stores the settings it used. Update compares those with the live
// fields and marks the object for arranging when they differ, so a plain field write is enough to
// move the grid.
int CeilDiv(int a, int b) { return b <= 0 ? a : a / b + (a % b > 0 ? 1 : 0); }

// Cells that fit along one axis of `space` pixels (at least one).
int FitCount(float space, float cell, float gap) {
  // A step of zero or less cannot be divided by, so the line counts as unlimited.
  if (cell + gap <= 0) return INT_MAX;
  // A line of n cells has n - 1 gaps, hence the one gap added to the space: 320 wide with cells of
  // 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from rounding down to 2.
  const float n = std::floor((space + gap + 0.001f) / (cell + gap));
  // Written as a negation so that NaN also ends up as 1.
  if (!(n >= 1)) return 1;
  // Converting a float beyond the int range is undefined, so the limit is tested first.
  return n >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

}  // namespace

GridLayoutGroup::Settings GridLayoutGroup::Current() const {
  return {padding, cellSize, spacing, startCorner, startAxis, childAlignment, constraint, constraintCount};
}

void GridLayoutGroup::SetDirty() { world().MarkArrangeDirty(gameObject()); }

void GridLayoutGroup::Update() {
  if (!(Current() == arranged_)) SetDirty();
}

void GridLayoutGroup::Arrange(GameObject& self, Rect selfRect, float scale) {
  // Stored before the early return, or an empty group would mark itself dirty on each Update.
  arranged_ = Current();
  std::vector<GameObject*> shown;
  for (GameObject* child : self.children())
    if (child->activeSelf()) shown.push_back(child);
  const int count = static_cast<int>(shown.size());
  if (count == 0) return;

  const float cellW = cellSize.x * scale, cellH = cellSize.y * scale;
  const float gapX = spacing.x * scale, gapY = spacing.y * scale;
  const float padL = static_cast<float>(padding.left) * scale, padT = static_cast<float>(padding.top) * scale;
  const float padH = static_cast<float>(padding.horizontal()) * scale;
  const float padV = static_cast<float>(padding.vertical()) * scale;
  const int fixed = std::max(1, constraintCount);

  int columns = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    columns = fixed;
    if (count > columns) rows = CeilDiv(count, columns);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = fixed;
    if (count > rows) columns = CeilDiv(count, rows);
  } else {
    columns = FitCount(selfRect.width - padH, cellW, gapX);
    rows = FitCount(selfRect.height - padV, cellH, gapY);
  }

  const bool horizontalFirst = startAxis == Axis::Horizontal;
  const int perLine = std::max(1, horizontalFirst ? columns : rows);
  const int lines = CeilDiv(count, perLine);
  // Only cells in use count towards the block: 2 children in a row with room for 5 columns make a
  // block 2 wide, and the alignment then centres those 2 rather than 5.
  const int usedColumns = horizontalFirst ? std::clamp(columns, 1, count) : std::clamp(columns, 1, lines);
  const int usedRows = horizontalFirst ? std::clamp(rows, 1, lines) : std::clamp(rows, 1, count);

  // The block of used cells, aligned in the space inside the padding; offsets from the top-left.
  const float blockW = static_cast<float>(usedColumns) * cellW + static_cast<float>(usedColumns - 1) * gapX;
  const float blockH = static_cast<float>(usedRows) * cellH + static_cast<float>(usedRows - 1) * gapY;
  // The space left over is shared out by the alignment; it is negative when the block is larger
  // than the group.
  const float startX = padL + (selfRect.width - blockW - padH) * AnchorX(childAlignment);
  const float startY = padT + (selfRect.height - blockH - padV) * AnchorFromTop(childAlignment);
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (int i = 0; i < count; ++i) {
    int column = horizontalFirst ? i % perLine : i / perLine;
    int row = horizontalFirst ? i / perLine : i % perLine;
    // Mirrors the index inside the used block: with 3 used columns, column 0 becomes 2.
    if (fromRight) column = usedColumns - 1 - column;
    if (fromBottom) row = usedRows - 1 - row;
    const float left = selfRect.x + startX + static_cast<float>(column) * (cellW + gapX);
    // Rows count downwards while y points up, so tops step down from yMax and the rectangle is
    // stored by its bottom edge, top - cellH.
    const float top = selfRect.yMax() - startY - static_cast<float>(row) * (cellH + gapY);
    RectTransform& r = shown[static_cast<std::size_t>(i)]->rect();
    r.SetComputed({left, top - cellH, cellW, cellH});
    // ScrollRect::Move reads this flag and then measures such a content afresh instead of shifting
    // its cached rectangle.
    r.drivenByLayout = true;
  }
}

void GridLayoutGroup::Describe(TypeInfo<GridLayoutGroup>& t) {
  t.inherit<LayoutGroup>()
      .field("padding", &GridLayoutGroup::padding)
      .field("cellSize", &GridLayoutGroup::cellSize)
      .placement()
      .field("spacing", &GridLayoutGroup::spacing)
      .placement()
      .field("startCorner", &GridLayoutGroup::startCorner)
      .placement()
      .field("startAxis", &GridLayoutGroup::startAxis)
      .placement()
      .field("childAlignment", &GridLayoutGroup::childAlignment)
      .placement()
      .field("constraint", &GridLayoutGroup::constraint)
      .placement()
      .field("constraintCount", &GridLayoutGroup::constraintCount)
      .placement();
}

}  // namespace engine
