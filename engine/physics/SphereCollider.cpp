#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

shapes::Pose SphereCollider::WorldPose() const {
    Vec3 p, s;
    Quat q;
    WorldFrame(p, q, s);
    shapes::Pose pose;
    pose.center = p + q * (s * center);
    pose.rotation = q;
    const Vec3 a = glm::abs(s);
    pose.radius = std::fabs(radius) * std::max(a.x, std::max(a.y, a.z));
    return pose;
}

}  // namespace engine
