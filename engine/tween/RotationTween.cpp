#include "engine/tween/RotationTween.h"

#include "engine/core/Transform.h"

namespace engine {

namespace {
// Euler angles read back from a rotation lie in [0, 360); a whole turn that came back as 359.9999
// would add a spurious turn to a tween that keeps whole turns.
Vec3 WholeTurnsCleaned(Vec3 e) {
    for (int i = 0; i < 3; ++i)
        if (e[i] > 360.0f - 1e-3f) e[i] -= 360.0f;
    return e;
}
}  // namespace

RotationTween::RotationTween(Transform* t, const Vec3& endEuler, RotateMode mode, bool local)
    : transform_(t), end_(endEuler), mode_(mode), local_(local) {
    target = t ? t->id() : ObjectId{};
}

Quat RotationTween::Read() const {
    Transform* t = transform_.get();
    if (!t) return qFrom_;
    return local_ ? t->localRotation() : t->rotation();
}

void RotationTween::Write(const Quat& q) const {
    Transform* t = transform_.get();
    if (!t) return;
    if (local_)
        t->setLocalRotation(q);
    else
        t->setRotation(q);
}

void RotationTween::Startup() {
    qFrom_ = Read();
    eFrom_ = WholeTurnsCleaned(EulerAngles(qFrom_));
    eTo_ = relative ? eFrom_ + end_ : end_;
    qTo_ = Euler(eTo_);
}

void RotationTween::Apply(const TweenProgress& p) {
    const float e = p.eased;
    const float k = static_cast<float>(p.increments);
    switch (mode_) {
        case RotateMode::Fast:
            // The shortest arc; loops restart rather than add up.
            Write(e == 1.0f ? qTo_ : e == 0.0f ? qFrom_ : glm::slerp(qFrom_, qTo_, e));
            return;
        case RotateMode::FastBeyond360: {
            const Vec3 change = eTo_ - eFrom_;
            const Vec3 base = eFrom_ + change * k;
            const Vec3 goal = base + change;
            Write(Euler(e == 1.0f ? goal : e == 0.0f ? base : base + change * e));
            return;
        }
        case RotateMode::WorldAxisAdd:
            Write(Euler(end_ * (e + k)) * qFrom_);
            return;
        case RotateMode::LocalAxisAdd:
            Write(qFrom_ * Euler(end_ * (e + k)));
            return;
    }
}

}  // namespace engine
