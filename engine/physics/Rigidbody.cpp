/*
 * Turns forces, gravity and drag into movement of the object's transform. AddForce changes the
 * velocity at once or queues acceleration that the next Integrate call uses up, and enabling or
 * disabling the component puts it in or takes it out of the world that makes that call.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (worldSlot() >= 0) PhysicsWorld::Get().RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // The floor keeps a zero or negative mass from dividing by zero or reversing the force.
    const float m = std::max(mass, 1e-7f);
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration_ += force / m;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force / m;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

Vec3 Rigidbody::position() const { return transform() ? transform()->position() : Vec3(0.0f); }

void Rigidbody::Integrate(float dt, const Vec3& gravity) {
    Vec3 accel = pendingAcceleration_;
    pendingAcceleration_ = Vec3(0.0f);
    if (useGravity) accel += gravity;
    velocity += accel * dt;
    // The factor stays above 0 for any positive drag and step, so drag slows but never reverses:
    // drag 1 with dt 0.02 gives about 0.98.
    if (drag > 0) velocity *= 1.0f / (1.0f + drag * dt);
    if (angularDrag > 0) angularVelocity *= 1.0f / (1.0f + angularDrag * dt);
    Transform* t = transform();
    if (!t) return;
    if (velocity != Vec3(0.0f)) t->setPosition(t->position() + velocity * dt);
    const float w = glm::length(angularVelocity);
    if (w > 1e-9f)
        t->setRotation(glm::normalize(glm::angleAxis(w * dt, angularVelocity / w) * t->rotation()));
}

}  // namespace engine
