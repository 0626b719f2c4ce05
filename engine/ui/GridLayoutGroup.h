#pragma once
// Children in a grid of equal cells (stage tiles), filled row by row (or column by column)
// from a start corner; the block of cells is aligned by childAlignment.
#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public ComponentOf<GridLayoutGroup, LayoutGroup> {
  public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis, float* min, float* preferred,
                              float* flexible) const override;
    void SetLayoutAlongAxis(int axis) override;
};

}  // namespace engine
