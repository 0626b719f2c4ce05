/*
 * Registers colliders with the physics world while they are enabled and works out where they
 * stand. Placement is computed on each call by walking up the transform chain, with nothing cached
 * here, so bounds and ray casts follow the transforms as they are at that moment. The derived
 * shape supplies its kind and pose through the virtual methods.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
// World position, rotation and scale of a transform: the parent's frame, then the local values
// within it (scale per axis, as the transform's lossy scale).
void FrameOf(const Transform* t, Vec3& position, Quat& rotation, Vec3& scale) {
    if (const Transform* up = t->parent()) {
        FrameOf(up, position, rotation, scale);
        // The position needs the parent's rotation and scale, so it is updated before those two
        // are overwritten. An unrotated parent at x = 10 with scale 2 puts a child at local x = 1
        // at 12.
        position += rotation * (scale * t->localPosition());
        rotation = rotation * t->localRotation();
        scale = scale * t->localScale();
    } else {
        position = t->localPosition();
        rotation = t->localRotation();
        scale = t->localScale();
    }
}
}  // namespace

Collider::~Collider() {
    // A collider already taken out has slot -1 and is not removed a second time.
    if (worldSlot() >= 0) PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* body = GetComponentInParent<Rigidbody>();
    // If the body found is outside the world the answer is null; no body further up is tried.
    return body && body->worldSlot() >= 0 ? body : nullptr;
}

Bounds Collider::bounds() const {
    Vec3 min, max;
    shapes::Aabb(shapeKind(), WorldPose(), min, max);
    return Bounds::FromMinMax(min, max);
}

bool Collider::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                       float& distance, Vec3& normal) const {
    const float len = glm::length(direction);
    // Written as a negation so that a NaN length is refused along with a zero direction.
    if (!(len > 1e-12f)) return false;
    // With a unit direction, maxDistance and distance are world lengths: (0, 0, 5) is cast as (0,
    // 0, 1).
    return shapes::Raycast(shapeKind(), WorldPose(), origin, direction / len, maxDistance, distance,
                           normal);
}

void Collider::WorldFrame(Vec3& position, Quat& rotation, Vec3& scale) const {
    // Without a transform these identity values are the result.
    position = Vec3(0.0f);
    rotation = Quat(1, 0, 0, 0);
    scale = Vec3(1.0f);
    if (const Transform* t = transform()) FrameOf(t, position, rotation, scale);
}

shapes::Pose Collider::PoseAround(const Vec3& center, Vec3& scale) const {
    Vec3 p;
    Quat q;
    WorldFrame(p, q, scale);
    shapes::Pose pose;
    // Scale, then rotate, then move, as for a child transform. The half size is left to the
    // caller, which has the scale for it.
    pose.center = p + q * (scale * center);
    pose.rotation = q;
    return pose;
}

}  // namespace engine
