/*
 * Gives the sphere's world pose; absolute values keep the radius non-negative under mirrored
 * scales or a negative `radius`.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

shapes::Pose SphereCollider::WorldPose() const {
    Vec3 s;
    shapes::Pose pose = PoseAround(center, s);
    const Vec3 a = glm::abs(s);
    pose.radius = std::fabs(radius) * std::max(a.x, std::max(a.y, a.z));
    return pose;
}

}  // namespace engine
