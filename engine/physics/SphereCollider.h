#pragma once
// A sphere of `radius` around `center` (both in the object's local space; the largest axis of the
// world scale scales the radius).
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
  public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    shapes::Kind shapeKind() const override { return shapes::Kind::Sphere; }
    shapes::Pose WorldPose() const override;
};

}  // namespace engine
