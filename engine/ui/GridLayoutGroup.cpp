/*
 * Arranges child rectangles in a grid of equal cells. CalculateLayoutInput reports the size the
 * grid wants on an axis, and SetLayoutAlongAxis applies the cells. Horizontal (0) has to run
 * before vertical (1): the vertical request can depend on the width already given, and children
 * are sized in the first pass but placed on both axes in the second. The constraint fixes the
 * columns or the rows, or else leaves both to the available space.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Rounds up: 7 children in threes need (7 + 2) / 3 = 3 lines, and 0 children need 0.
int CeilDiv(int n, int d) { return d <= 0 ? 0 : (n + d - 1) / d; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInput(int axis, float* min, float* preferred,
                                           float* flexible) const {
    const int n = static_cast<int>(rectChildren().size());
    const int count = std::max(1, constraintCount);
    *flexible = 0;
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = count;
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(n, count);
        } else {
            minColumns = 1;
            // Aims for a square: 10 children give ceil(3.16) = 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        // Each column brings one spacing and the last is taken off: 3 columns of 100 with spacing
        // 10 take 330 - 10 = 320 plus padding.
        const float pad = static_cast<float>(padding.horizontal());
        *min = pad + (cellSize.x + spacing.x) * minColumns - spacing.x;
        *preferred = pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x;
        return;
    }
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
    } else {
        const float width = rectTransform()->size().x;
        // Adding one spacing makes up for the gap the last cell lacks: 320 wide without padding
        // fits (320 + 10) / 110 = 3. The 0.001 keeps float error from losing a column that fits
        // exactly.
        const int perRow = std::max(
            1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        rows = CeilDiv(n, perRow);
    }
    *min = *preferred = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
}

void GridLayoutGroup::SetLayoutAlongAxis(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const auto children = rectChildren();
    const int n = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes now; places once the vertical pass knows the height.
        for (RectTransform* c : children) {
            c->setAnchorMin({0, 1});
            c->setAnchorMax({0, 1});
            c->setSizeDelta(cellSize);
        }
        return;
    }
    if (n == 0) return;
    const Vec2 size = rt->size();
    const int count = std::max(1, constraintCount);
    auto fitting = [&](float space, float pad, float cell, float gap) {
        if (cell + gap <= 0) return INT_MAX;
        return std::max(1,
                        static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
    };
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        if (n > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        if (n > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = fitting(size.x, static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
        cellsY = fitting(size.y, static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
    }
    // An odd startCorner counts columns from the far side; 2 or 3 does the same for rows.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    // perMain keeps the full line length for the index arithmetic, while actualX and actualY are
    // the cells occupied, from which the block is aligned: 2 children in 3 fixed columns occupy 2.
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = cellsX;
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, CeilDiv(n, perMain));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, CeilDiv(n, perMain));
    }
    const Vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                        actualY * cellSize.y + (actualY - 1) * spacing.y);
    const Vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        // With 3 per row, child 5 gets x = 2, y = 1; mirroring over 3 columns turns that x into 0.
        int x = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int y = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0,
                          start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1,
                          start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

}  // namespace engine
