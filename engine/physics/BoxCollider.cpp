/*
 * Places a box in the world and gives it its scaled half size.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

shapes::Pose BoxCollider::WorldPose() const {
    Vec3 s;
    shapes::Pose pose = PoseAround(center, s);
    // The absolute value keeps mirrored objects valid: scale -2 with size 3 gives half 3.
    pose.half = glm::abs(s * size) * 0.5f;
    return pose;
}

}  // namespace engine
