#pragma once
// Base of the shapes that take part in trigger detection and ray casts. A collider follows its
// object's transform (moving and turning parents, world scale). While it is enabled on an object
// active in the hierarchy it is in the physics world; disabled, deactivated or destroyed, it
// leaves at once and is told nothing more.
//
// Trigger rules: a pair of colliders is considered when at least one is a trigger and at least one
// has an attached rigidbody (two colliders of the same rigidbody never pair). When such a pair
// starts touching during a fixed step, OnTriggerEnter(other) goes to every enabled component of
// each collider's object, and of its rigidbody's object when that is a different one above it.
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/WorldSlot.h"

namespace engine {

class Rigidbody;

class Collider : public TypedComponent<Collider> {
  public:
    ~Collider() override;

    bool isTrigger = false;

    // The nearest rigidbody at or above this collider's object, while that body is in the world.
    Rigidbody* attachedRigidbody() const;
    // World-aligned box around the shape as its transform places it now.
    Bounds bounds() const;
    // A ray against this collider alone; `direction` need not be unit length.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                 Vec3& normal) const;

    void OnEnable() override;
    void OnDisable() override;

    // The shape and its world placement now (engine use).
    virtual shapes::Kind shapeKind() const = 0;
    virtual shapes::Pose WorldPose() const = 0;

    // Slot in the physics world, -1 while outside it (engine use).
    int worldSlot() const { return slot_.index; }
    void setWorldSlot(int index) { slot_.index = index; }

  protected:
    // The transform's world position, rotation and scale, from one walk up the hierarchy.
    void WorldFrame(Vec3& position, Quat& rotation, Vec3& scale) const;
    // The world pose of a shape placed at `center` in the object's space: its centre and
    // rotation filled in; `scale` receives the world scale the shape's own size takes.
    shapes::Pose PoseAround(const Vec3& center, Vec3& scale) const;

  private:
    WorldSlot slot_;
};

// Components that also want to hear when a trigger pair stops touching derive from this beside
// their component base; the call follows the enter rules. Pairs broken because a collider left
// the world (disabled, deactivated, destroyed) send nothing.
class TriggerExitReceiver {
  public:
    virtual ~TriggerExitReceiver() = default;
    virtual void OnTriggerExit(Collider* other) = 0;
};

}  // namespace engine
