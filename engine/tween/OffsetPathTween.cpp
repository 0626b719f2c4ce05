/*
 * Builds lists of offsets for shakes and punches and plays them around a transform's starting
 * position or scale. Startup records the origin and has the maker fill the list; Apply finds the
 * segment for the eased fraction and writes the origin plus the interpolated offset.
 */
#include "engine/tween/OffsetPathTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
Vec3 RandomUnit() {
    // Uniform on the sphere: a uniform height and a uniform angle about the vertical.
    const float z = Random::Range(-1.0f, 1.0f);
    const float a = Random::Range(0.0f, 360.0f) * mathf::kDeg2Rad;
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// `d` turned by `degrees` about a random axis at right angles to it.
Vec3 TurnedRandomly(const Vec3& d, float degrees) {
    Vec3 axis = glm::cross(d, RandomUnit());
    // A random vector almost parallel to `d` gives a cross product too short to normalize, so a
    // fixed axis well away from `d` replaces it.
    if (glm::length(axis) < 1e-4f) axis = glm::cross(d, std::fabs(d.x) < 0.9f ? kVecRight : kVecUp);
    return glm::normalize(AngleAxis(degrees, glm::normalize(axis)) * d);
}
}  // namespace

OffsetPathTween::OffsetPathTween(Transform* t, Channel channel, PathMaker maker, bool snapping)
    : transform_(t), channel_(channel), maker_(std::move(maker)), snapping_(snapping) {
    target = t ? t->id() : ObjectId{};
}

void OffsetPathTween::MakeShake(std::vector<Vec3>& out, int changes, const Vec3& strength,
                                float randomness, bool fadeOut) {
    // Two changes are the least that leave a point between the zero ends.
    changes = std::max(2, changes);
    out.assign(static_cast<size_t>(changes) + 1, Vec3(0));
    Vec3 dir = RandomUnit();
    for (int i = 1; i < changes; ++i) {
        // Turning from the reversed direction throws each offset roughly across the start; a
        // randomness of 0 shakes along one line. `dir` itself stays unscaled for the next turn.
        if (i > 1) dir = TurnedRandomly(-dir, Random::Range(-randomness, randomness));
        const float fade = fadeOut ? static_cast<float>(changes - i) / changes : 1.0f;
        out[static_cast<size_t>(i)] = dir * strength * fade;
    }
}

void OffsetPathTween::MakePunch(std::vector<Vec3>& out, int swings, const Vec3& punch,
                                float elasticity) {
    swings = std::max(2, swings);
    out.assign(static_cast<size_t>(swings) + 1, Vec3(0));
    for (int i = 1; i < swings; ++i) {
        const float fade = static_cast<float>(swings - i) / swings;
        // Odd points go towards the punch, even ones past the start. Four swings at elasticity 0.5
        // give the factors 0.75, -0.25 and 0.25.
        const float side = i % 2 == 1 ? 1.0f : -elasticity;
        out[static_cast<size_t>(i)] = punch * (fade * side);
    }
}

Vec3 OffsetPathTween::Read() const {
    Transform* t = transform_.get();
    if (!t) return origin_;
    return channel_ == Channel::LocalPosition ? t->localPosition() : t->localScale();
}

void OffsetPathTween::Write(const Vec3& v) const {
    Transform* t = transform_.get();
    if (!t) return;
    if (channel_ == Channel::LocalPosition)
        t->setLocalPosition(v);
    else
        t->setLocalScale(v);
}

void OffsetPathTween::Startup() {
    origin_ = Read();
    offsets_.clear();
    if (maker_) maker_(offsets_);
    // Apply needs at least one segment, hence two points.
    if (offsets_.size() < 2) offsets_.assign(2, Vec3(0));
}

void OffsetPathTween::Apply(const TweenProgress& p) {
    // Back eases leave 0 to 1, which would index outside the path; here an overshoot rests at the
    // origin.
    const float e = std::clamp(p.eased, 0.0f, 1.0f);
    if (e >= 1.0f || e <= 0.0f) {
        Write(origin_);
        return;
    }
    const float segments = static_cast<float>(offsets_.size() - 1);
    const float s = e * segments;
    // Five offsets at e = 0.6 give s = 2.4, so segment 2 at 0.4 of its length. The min keeps i + 1
    // in range should s round up to the last point.
    const size_t i = std::min(static_cast<size_t>(s), offsets_.size() - 2);
    const float f = s - static_cast<float>(i);
    Vec3 v = origin_ + offsets_[i] + (offsets_[i + 1] - offsets_[i]) * f;
    if (snapping_) v = glm::round(v);
    Write(v);
}

}  // namespace engine
