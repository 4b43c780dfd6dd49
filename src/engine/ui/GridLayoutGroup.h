#pragma once
// Places the children in a grid of equal cells, row by row (or column by column) from a corner.
// The number of columns is fixed, or of rows, or as many as fit the width (or height).

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    [[nodiscard]] Vector2 PreferredSize() const override;

  protected:
    void Layout() override;

  private:
    struct Cells {
        int x = 1, y = 1;
    };
    // Columns and rows the children fill.
    [[nodiscard]] Cells CountCells(int children) const;
};

}  // namespace engine
