#pragma once
// A box of `size` around `center`, along the object's own axes (both in local space; the world
// scale applies per axis).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
  public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    shapes::Kind shapeKind() const override { return shapes::Kind::Box; }
    shapes::Pose WorldPose() const override;
};

}  // namespace engine
