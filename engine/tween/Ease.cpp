/*
 * Turns a tween's time fraction into an eased fraction by the formula its Ease selects. The power
 * curves share In, Out and InOut, which differ only in the exponent.
 */
#include <cmath>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float Pow(float v, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= v;
    return r;
}
float In(float t, int n) { return Pow(t, n); }
float Out(float t, int n) { return 1 - Pow(1 - t, n); }
float InOut(float t, int n) {
    // The factor 2^(n-1) brings the first half to 0.5 at the middle, where the mirrored second
    // half takes over. For n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 0.9375.
    return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are exact whatever the curve, so tweens land exactly on their values.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    using mathf::kPi;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return In(t, 2);
        // A tween with no ease chosen slows down towards its end like OutQuad.
        case Ease::Unset:
        case Ease::OutQuad:
            return Out(t, 2);
        case Ease::InOutQuad:
            return InOut(t, 2);
        case Ease::InCubic:
            return In(t, 3);
        case Ease::OutCubic:
            return Out(t, 3);
        case Ease::InOutCubic:
            return InOut(t, 3);
        case Ease::InQuart:
            return In(t, 4);
        case Ease::OutQuart:
            return Out(t, 4);
        case Ease::InOutQuart:
            return InOut(t, 4);
        case Ease::InBack:
            // Goes below zero first: t = 0.5 gives about -0.088, so callers must accept results
            // outside 0 to 1.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2 * t;
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
            if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            const float v = u - 2;
            return (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2) / 2;
        }
    }
    return t;
}

}  // namespace engine
