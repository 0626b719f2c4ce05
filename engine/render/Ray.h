#pragma once
// A half-line in world space: what a camera casts through a screen point.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length

    Ray() = default;
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(glm::normalize(d)) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
