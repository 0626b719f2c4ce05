#pragma once
// A body the physics world moves each fixed step: unless kinematic, its velocity (with gravity
// when useGravity, forces and drag) carries its object's world position, and its angular velocity
// turns it. Kinematic bodies are moved by code and still make their colliders trigger.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/WorldSlot.h"

namespace engine {

enum class ForceMode {
    Force,          // mass-scaled, over the next step
    Acceleration,   // over the next step, mass ignored
    Impulse,        // mass-scaled, at once
    VelocityChange  // at once, mass ignored
};

class Rigidbody : public ComponentOf<Rigidbody> {
  public:
    ~Rigidbody() override;

    Vec3 velocity{0, 0, 0};         // world units per second
    Vec3 angularVelocity{0, 0, 0};  // radians per second about world axes
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    float drag = 0.0f;          // velocity lost per second, as a fraction
    float angularDrag = 0.05f;  // the same for turning

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Where the body is now (its object's world position).
    Vec3 position() const;

    void OnEnable() override;
    void OnDisable() override;

    // One fixed step of motion (engine use).
    void Integrate(float dt, const Vec3& gravity);
    int worldSlot() const { return slot_.index; }
    void setWorldSlot(int index) { slot_.index = index; }

  private:
    Vec3 pendingAcceleration_{0, 0, 0};
    WorldSlot slot_;
};

}  // namespace engine
