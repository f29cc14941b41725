// Cell measurement and content sizing of the scrolling lists.
#include "lists/ListSizing.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace padshelf {

// This code works out how large a list's scrolling content must be and applies that size to the
// builder and the scroll content. MeasureCell reads the cell size, ColumnCount and
// IsHorizontalStrip read the grid's constraint, and SizeContent combines them through
// ComputeContentHeight, which serves for widths as well as heights. FollowLayoutFlip repeats the
// measuring and sizing whenever the world's placement stamp has changed.
float ComputeContentHeight(int n, float altoCelda, float espacio) {
  // Without this guard an empty list would get a negative length, since there is one gap fewer
  // than there are cells. Three cells of 100 with gaps of 10 give 320.
  if (n <= 0) return 0;
  return altoCelda * static_cast<float>(n) + espacio * static_cast<float>(n - 1);
}

bool MeasureCell(const engine::GameObject& builder, const engine::GameObject* plantillaEntrada,
                 float& altoCelda, float& anchoCelda) {
  const auto* grid = builder.GetComponent<engine::GridLayoutGroup>();
  if (!grid) {
    engine::Log::Info(
        "catalogue: list " + builder.Path() +
        " has no GridLayoutGroup, so its cells cannot be measured and its content is not sized; "
        "add one to the list template");
    return false;
  }
  altoCelda = grid->cellSize.y;
  anchoCelda = grid->cellSize.x;
  // With a vertical layout group present, the height comes from the entry template instead of the
  // grid cell; the width stays the grid's.
  if (builder.GetComponent<engine::VerticalLayoutGroup>() && plantillaEntrada)
    altoCelda = plantillaEntrada->rect().size().y;
  return true;
}

bool IsHorizontalStrip(const engine::GameObject& builder) {
  const auto* grid = builder.GetComponent<engine::GridLayoutGroup>();
  return grid && grid->constraint == engine::GridLayoutGroup::Constraint::FixedRowCount;
}

int ColumnCount(const engine::GameObject& builder) {
  const auto* grid = builder.GetComponent<engine::GridLayoutGroup>();
  if (!grid || grid->constraint != engine::GridLayoutGroup::Constraint::FixedColumnCount) return 1;
  // At least one column, because SizeContent divides by this number.
  return std::max(1, grid->constraintCount);
}

bool SizeContent(engine::GameObject& builder, engine::GameObject* scrollRectPadre, float anchoCelda,
                 float altoCelda, int n, bool conEspacio) {
  // The pivot's place does not depend on the size, so it is read before the resize: reading it after
  // would lay out every entry once more for nothing.
  const engine::Vector3 at = builder.rect().position();
  const auto* grid = builder.GetComponent<engine::GridLayoutGroup>();
  if (grid) {
    const bool tira = IsHorizontalStrip(builder);
    const engine::Vector2 espacio = conEspacio ? grid->spacing : engine::Vector2{0, 0};
    const int columns = tira ? 1 : ColumnCount(builder);
    // Rounds up to whole rows: 7 entries in 3 columns give 6 / 3 + 1 = 3 rows. A count of zero or
    // less passes through and ends as height 0.
    const int rows = n <= 0 ? n : (n - 1) / columns + 1;
    // A strip grows in width with n and stays one cell high; otherwise the columns fix the width
    // and the rows the height. With cells 200 by 100, spacing 10, 3 columns and 3 rows, the size
    // is 620 by 320.
    const engine::Vector2 size =
        tira ? engine::Vector2{ComputeContentHeight(n, anchoCelda, espacio.x), altoCelda}
             : engine::Vector2{ComputeContentHeight(columns, anchoCelda, espacio.x),
                               ComputeContentHeight(rows, altoCelda, espacio.y)};
    auto* scroll = scrollRectPadre ? scrollRectPadre->GetComponent<engine::ScrollRect>() : nullptr;
    if (engine::GameObject* content = scroll ? scroll->content.get() : nullptr)
      content->rect().SetSizeDelta(size);
    builder.rect().SetSizeDelta(size);
  }
  // Puts a list that is not a strip back at height zero, keeping the x and z read before the
  // resize. This happens even without a grid, when nothing was resized.
  if (!IsHorizontalStrip(builder)) builder.rect().SetPosition(engine::Vector3{at.x, 0, at.z});
  return grid != nullptr;
}

bool FollowLayoutFlip(engine::GameObject& builder, engine::GameObject* scrollRectPadre,
                      const engine::GameObject* plantillaEntrada, float& altoCelda, float& anchoCelda,
                      unsigned& seen) {
  const unsigned stamp = builder.world().placementStamp();
  if (stamp == seen) return false;
  // Stored before measuring, so a list that cannot be measured is tried, and logged, once per
  // stamp rather than at every call.
  seen = stamp;
  if (!MeasureCell(builder, plantillaEntrada, altoCelda, anchoCelda)) return false;
  // Only children whose own active flag is set are counted, so hidden entries reserve no room in
  // the content.
  int shown = 0;
  for (int i = 0; i < builder.childCount(); ++i)
    if (builder.GetChild(i)->activeSelf()) ++shown;
  return SizeContent(builder, scrollRectPadre, anchoCelda, altoCelda, shown);
}

void MoveToHeightZero(engine::GameObject& object) {
  // A horizontal strip keeps its height, as in SizeContent.
  if (IsHorizontalStrip(object)) return;
  const engine::Vector3 at = object.rect().position();
  object.rect().SetPosition(engine::Vector3{at.x, 0, at.z});
}

}  // namespace padshelf
