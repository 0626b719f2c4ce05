#pragma once
// An axis-aligned box: what a mesh or a collider occupies.
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) {
        return Bounds((mn + mx) * 0.5f, mx - mn);
    }

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Bounds& b);
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& o) const;
    // The box around this one after a transform.
    Bounds Transformed(const Mat4& m) const;
};

}  // namespace engine
