#pragma once
// Keyframed values of one to four components over time: animation tracks, particle size and
// colour over a lifetime.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Interpolation {
    Linear = 0,
    Step = 1,    // holds each key's value until the next key
    Smooth = 2,  // eases in and out of every key
};

struct Keyframe {
    float time = 0;
    Vec4 value{0, 0, 0, 0};
};

class Curve {
  public:
    Curve() = default;
    Curve(std::vector<Keyframe> keys, int width = 1, Interpolation interp = Interpolation::Linear)
        : keys(std::move(keys)), width(width), interpolation(interp) {}
    // A straight ramp from `a` at 0 to `b` at 1.
    static Curve Ramp(float a, float b);
    static Curve Ramp(const Color& a, const Color& b);

    std::vector<Keyframe> keys;  // in increasing time
    int width = 1;
    Interpolation interpolation = Interpolation::Linear;

    bool empty() const { return keys.empty(); }
    // Clamped to the first and last keys outside them; zero when empty.
    Vec4 Evaluate(float t) const;
    float EvaluateFloat(float t) const { return Evaluate(t).x; }
    Color EvaluateColor(float t) const;
    float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }
};

inline Color ToColor(const Vec4& v) { return Color(v.x, v.y, v.z, v.w); }
inline Vec4 ToVec4(const Color& c) { return Vec4(c.r, c.g, c.b, c.a); }

}  // namespace engine
