// Cell measurement and content sizing of the scrolling lists (catalogue and video builders): the
// scroll content and the builder's own rectangle are sized from the entry count and the cell of the
// builder's grid layout, and the builder is moved to world height 0.
#pragma once

namespace engine {
class GameObject;
}

namespace padshelf {

// Height of `n` cells of `altoCelda` with `espacio` between them. No cell needs no room: 0 for n <= 0
// (not one spacing below zero).
float ComputeContentHeight(int n, float altoCelda, float espacio);

// The cell from the grid layout on `builder`; then, when the object also has a vertical layout, the
// height of the entry template's rectangle. Without a grid nothing changes (false, logged).
bool MeasureCell(const engine::GameObject& builder, const engine::GameObject* plantillaEntrada,
                 float& altoCelda, float& anchoCelda);

// A list laid out as one horizontal strip: its grid has a fixed row count.
bool IsHorizontalStrip(const engine::GameObject& builder);

// The columns of a vertical list's grid: its fixed column count, else one.
int ColumnCount(const engine::GameObject& builder);

// Sizes the content rectangle of the scroll view on `scrollRectPadre` (when it has one) and the
// builder's own rectangle to `anchoCelda` × ComputeContentHeight(n, ...), the spacing being the vertical
// spacing of the builder's grid (none when `conEspacio` is false), and moves the builder to world
// height 0. A grid of c columns is c cells (and c - 1 horizontal spacings) wide and holds its n
// entries in ceil(n / c) rows; one column is the single-column list above. A horizontal strip is sized the
// other way round (height `altoCelda`, width n cells with the horizontal spacing) and keeps its place.
// Without a grid nothing is sized (false, logged); the move happens all the same.
bool SizeContent(engine::GameObject& builder, engine::GameObject* scrollRectPadre, float anchoCelda,
                 float altoCelda, int n, bool conEspacio = true);

// After a flip between the portrait and the landscape layout (the world's placement stamp differs
// from `seen`), measures the cell again and sizes the content for the builder's shown children, as
// SizeContent does; otherwise does nothing. Returns whether it sized.
bool FollowLayoutFlip(engine::GameObject& builder, engine::GameObject* scrollRectPadre,
                      const engine::GameObject* plantillaEntrada, float& altoCelda, float& anchoCelda,
                      unsigned& seen);

// Moves the list's pivot to world height 0, its horizontal and depth positions unchanged; a
// horizontal strip keeps its place (its scroll view does not bring it back vertically).
void MoveToHeightZero(engine::GameObject& object);

}  // namespace padshelf
