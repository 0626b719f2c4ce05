#pragma once
// Queries and settings of the physics world: ray casts against every collider, gravity.
#include <limits>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached rigidbody, if any
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Transform* transform() const;
};

enum class QueryTriggerInteraction { Ignore, Collide };

class Physics {
  public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider the ray enters within maxDistance (colliders of objects on layers in
    // layerMask; trigger colliders unless told to ignore them). A ray starting inside a collider
    // does not hit that collider. Colliders are placed as their transforms stand now.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        RaycastHit& hit, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit) {
        return Raycast(origin, direction, kInfinity, hit);
    }

    // Acceleration given to bodies that use gravity; (0, -9.81, 0) after a reset.
    static Vec3 gravity();
    static void setGravity(const Vec3& g);
};

}  // namespace engine
