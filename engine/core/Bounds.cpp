/*
 * Box arithmetic on a centre and half-sizes: growing goes through the min and max corners, while
 * the tests compare centre distances with the half-sizes, so touching faces count as inside or
 * intersecting.
 */
#include "engine/core/Bounds.h"

#include <cmath>

namespace engine {

void Bounds::Encapsulate(const Vec3& p) {
    *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
}

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vec3 d = glm::abs(o.center - center);
    const Vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Bounds Bounds::Transformed(const Mat4& m) const {
    // The new half-size is |M3| * extents.
    const Vec3 c = Vec3(m * Vec4(center, 1.0f));
    // Absolute values keep the box enclosing after a turn: a quarter turn about z takes extents
    // (2, 1, 1) to (1, 2, 1).
    Vec3 e(0);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            e[row] += std::fabs(m[col][row]) * extents[col];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

}  // namespace engine
