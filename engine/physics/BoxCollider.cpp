#include "engine/physics/BoxCollider.h"

namespace engine {

shapes::Pose BoxCollider::WorldPose() const {
    Vec3 p, s;
    Quat q;
    WorldFrame(p, q, s);
    shapes::Pose pose;
    pose.center = p + q * (s * center);
    pose.rotation = q;
    pose.half = glm::abs(s * size) * 0.5f;
    return pose;
}

}  // namespace engine
