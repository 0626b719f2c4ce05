/*
 * Gives static access to the single physics world; ray casts and gravity are forwarded there and
 * no state is kept here.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Null while the hit holds no collider, as in a default-constructed one.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

Vec3 Physics::gravity() { return PhysicsWorld::Get().gravity; }
void Physics::setGravity(const Vec3& g) { PhysicsWorld::Get().gravity = g; }

}  // namespace engine
