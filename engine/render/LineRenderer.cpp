/*
 * Gives range-checked access to a line's points and converts them to world space for drawing.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::SetPosition(int index, const Vec3& p) {
    // An index outside the list is ignored and does not grow it, so setPositionCount has to come
    // first.
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0);
    return positions[static_cast<size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace || !transform()) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    for (const Vec3& p : positions)
        out.push_back(transform()->TransformPoint(p));
    return out;
}

}  // namespace engine
