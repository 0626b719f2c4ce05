#pragma once
// Turns a transform's rotation (world or local) towards Euler angles in one of the rotate modes.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Transform;

class RotationTween : public TweenCore {
  public:
    RotationTween(Transform* t, const Vec3& endEuler, RotateMode mode, bool local);

  protected:
    void Startup() override;
    void Apply(const TweenProgress& p) override;

  private:
    Quat Read() const;
    void Write(const Quat& q) const;

    Ref<Transform> transform_;
    Vec3 end_;
    RotateMode mode_;
    bool local_;
    Quat qFrom_{1, 0, 0, 0};
    Quat qTo_{1, 0, 0, 0};
    Vec3 eFrom_{0, 0, 0};
    Vec3 eTo_{0, 0, 0};
};

}  // namespace engine
