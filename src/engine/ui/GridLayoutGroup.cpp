/*
 * Measures and places a grid of equal cells. CountCells settles the columns and rows from the
 * constraint and the number of children, and both PreferredSize and Layout start from it. Layout
 * then turns each child's index into a column and row, mirrors them for the start corner and hands
 * the offset to PlaceChild.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Node.h"

namespace engine {
namespace {

// Rounds up: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) {
    return b <= 0 ? a : (a + b - 1) / b;
}

// Cells of `cell` with `gap` between them that fit in `space`; at least one.
int Fitting(float space, float cell, float gap) {
    // Avoids dividing by zero or less. INT_MAX stands for no limit, and CountCells clamps it to
    // what the children fill.
    if (cell + gap <= 0) return INT_MAX;
    // The last cell needs no gap after it, so one gap is added to the space: 320 units with cells
    // of 100 and gaps of 10 fit 330 / 110 = 3. The 0.001 keeps float rounding from losing a cell
    // that just fits.
    return std::max(1, int(std::floor((space + gap + 0.001f) / (cell + gap))));
}

}  // namespace

GridLayoutGroup::Cells GridLayoutGroup::CountCells(int children) const {
    // At least 1, so the clamps below keep a valid range when there are no children.
    const int count = std::max(children, 1);
    const int fixed = std::max(constraintCount, 1);
    const Vector2 size = node().size();
    Cells fit;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            fit = {fixed, CeilDiv(count, fixed)};
            break;
        case Constraint::FixedRowCount:
            fit = {CeilDiv(count, fixed), fixed};
            break;
        case Constraint::Flexible:
            fit = {Fitting(size.x - padding.horizontal(), cellSize.x, spacing.x),
                   Fitting(size.y - padding.vertical(), cellSize.y, spacing.y)};
            break;
    }
    // Only as many columns and rows as the children fill.
    if (startAxis == Axis::Horizontal) {
        // Two children under a fixed count of 4 columns make 2 columns, so alignment works on the
        // part in use.
        const int perRow = std::clamp(fit.x, 1, count);
        return {perRow, std::clamp(fit.y, 1, CeilDiv(count, perRow))};
    }
    const int perColumn = std::clamp(fit.y, 1, count);
    return {std::clamp(fit.x, 1, CeilDiv(count, perColumn)), perColumn};
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const int children = int(ActiveChildren().size());
    Cells cells = CountCells(children);
    // A flexible grid wants every line its children fill, not only those its size holds now: a
    // content size fitter grows it to that, as a scroll list's content must.
    if (constraint == Constraint::Flexible) {
        // With 10 children in 3 columns this asks for 4 rows, even if the present height holds 2.
        if (startAxis == Axis::Horizontal)
            cells.y = CeilDiv(std::max(children, 1), cells.x);
        else
            cells.x = CeilDiv(std::max(children, 1), cells.y);
    }
    return {padding.horizontal() + float(cells.x) * cellSize.x + float(cells.x - 1) * spacing.x,
            padding.vertical() + float(cells.y) * cellSize.y + float(cells.y - 1) * spacing.y};
}

void GridLayoutGroup::Layout() {
    const auto children = ActiveChildren();
    if (children.empty()) return;
    const Cells cells = CountCells(int(children.size()));
    const int perLine = startAxis == Axis::Horizontal ? cells.x : cells.y;
    const Vector2 required{float(cells.x) * cellSize.x + float(cells.x - 1) * spacing.x,
                           float(cells.y) * cellSize.y + float(cells.y - 1) * spacing.y};
    const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int index = int(i);
        int column = startAxis == Axis::Horizontal ? index % perLine : index / perLine;
        int row = startAxis == Axis::Horizontal ? index / perLine : index % perLine;
        // Mirroring runs across the whole grid, so a part-filled last line still begins at the
        // start corner's side: of 3 columns, 0 becomes 2.
        if (fromRight) column = cells.x - 1 - column;
        if (fromBottom) row = cells.y - 1 - row;
        PlaceChild(*children[i],
                   {start.x + (cellSize.x + spacing.x) * float(column),
                    start.y + (cellSize.y + spacing.y) * float(row)},
                   cellSize);
    }
}

}  // namespace engine
