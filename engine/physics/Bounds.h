/*
 * Keeps a box as centre and half size, so the point and overlap tests need one absolute difference
 * per axis.
 */
#pragma once
// A world-aligned box: what a collider occupies, for quick reach tests.
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& min, const Vec3& max) {
        // On one axis, 2 to 6 gives centre 4 and extent 2. Swapped corners would give negative
        // extents, and Contains would then reject each point.
        return Bounds((min + max) * 0.5f, max - min);
    }

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(const Vec3& p) const {
        const Vec3 d = glm::abs(p - center);
        // Points exactly on a face count as inside.
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vec3 d = glm::abs(o.center - center);
        // Boxes overlap when their centres are no further apart than the summed half sizes;
        // extents 1 and 2 at distance 3 touch and count.
        const Vec3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
};

}  // namespace engine
