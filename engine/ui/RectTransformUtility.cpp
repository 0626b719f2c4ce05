/*
 * Maps screen points into the local units of interface rectangles and does rectangle arithmetic
 * for bounds and overlaps. The hit test first converts the point, then compares it with the
 * pivot-relative rectangle, so a rotated or scaled element is tested along its own axes. A null
 * element or a degenerate projection counts as a miss.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vec2 screen,
                                                              Vec2* local) {
    if (!rt) return false;
    // The matrix read below depends on derived local positions, so these are synced first.
    rt->SyncChain();
    // Screen canvases project straight along z: solve the element's plane for the local x and
    // y whose image lands on the screen point.
    const Mat4 m = rt->localToWorldMatrix();
    const Vec3 ex = Vec3(m[0]), ey = Vec3(m[1]), o = Vec3(m[3]);
    const float det = ex.x * ey.y - ey.x * ex.y;
    if (std::fabs(det) < 1e-9f) return false;  // edge-on, or scaled to nothing
    const float dx = screen.x - o.x, dy = screen.y - o.y;
    // Cramer's rule: with ex (2, 0), ey (0, 2), origin (100, 50) and screen (110, 60), det is 4
    // and the local point is (5, 5).
    if (local) *local = Vec2((dx * ey.y - ey.x * dy) / det, (ex.x * dy - dx * ex.y) / det);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rt, Vec2 screen) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rt, screen, &local)) return false;
    return rt->rect().Contains(local);
}

Rect RectTransformUtility::ScreenBounds(const RectTransform* rt) {
    Vec3 c[4];
    rt->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransformUtility::Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not overlap give zero size, not a negative one: x spans 0..10 and 20..25
    // yield x0 20, x1 10, width 0.
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine
