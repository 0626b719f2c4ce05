/*
 * Builds two-key ramps and samples a curve by finding the keys on either side of a time and
 * blending all four components between them.
 */
#include "engine/render/Curve.h"

#include <algorithm>

namespace engine {

Curve Curve::Ramp(float a, float b) {
    return Curve({{0.0f, Vec4(a, 0, 0, 0)}, {1.0f, Vec4(b, 0, 0, 0)}}, 1);
}

Curve Curve::Ramp(const Color& a, const Color& b) {
    return Curve({{0.0f, ToVec4(a)}, {1.0f, ToVec4(b)}}, 4);
}

Vec4 Curve::Evaluate(float t) const {
    if (keys.empty()) return Vec4(0);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // With keys in order, a finite t is now strictly between the first and last times, so the key
    // found has one before it.
    const auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    if (interpolation == Interpolation::Step) return a.value;
    const float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    // Smoothstep: u = 0.25 becomes 0.0625 * 2.5 = 0.15625, with zero slope at both keys.
    if (interpolation == Interpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    return a.value + (b.value - a.value) * u;
}

Color Curve::EvaluateColor(float t) const { return ToColor(Evaluate(t)); }

}  // namespace engine
