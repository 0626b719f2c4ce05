// Tween shortcuts on transforms. Each tween holds the transform by reference and targets it, so a
// destroyed object's tweens stop without touching it.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/OffsetPathTween.h"
#include "engine/tween/RotationTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// Logs under the calling shortcut's name; on false the callers return an empty handle and create
// no tween.
bool Present(const Transform* t, const char* what) {
    if (t) return true;
    Debug::LogError(fmt::format("{}: the transform is null", what));
    return false;
}

// One coordinate of a vector property, read and written through the whole vector.
template <class Get, class Set>
TweenHandle AxisTween(Transform* t, int axis, float end, float duration, Get get, Set set) {
    // The lambdas run in later frames, so they hold a Ref and check it each time: once the
    // transform is gone, reading gives 0 and writing does nothing.
    Ref<Transform> r(t);
    return Tweening::To(
        Ref<Object>(t), [r, axis, get]() { return r ? (r.get()->*get)()[axis] : 0.0f; },
        [r, axis, get, set](float v) {
            if (Transform* p = r.get()) {
                // Reads the vector afresh for each write, so the other two coordinates keep
                // whatever else has set them. A y tween writing 6 onto (3, 5, 0) leaves (3, 6, 0),
                // which lets x and y tweens run side by side.
                Vec3 value = (p->*get)();
                value[axis] = v;
                (p->*set)(value);
            }
        },
        end, duration);
}

// Writes all three coordinates at each step, so it also overwrites what a single-axis tween on the
// same property has set. The Vec3 conversion gives both branches of the getter one type.
template <class Get, class Set>
TweenHandle VectorTween(Transform* t, const Vec3& end, float duration, Get get, Set set) {
    Ref<Transform> r(t);
    return Tweening::To(
        Ref<Object>(t), [r, get]() { return r ? Vec3((r.get()->*get)()) : Vec3(0); },
        [r, set](Vec3 v) {
            if (Transform* p = r.get()) (p->*set)(v);
        },
        end, duration);
}

// Builds the tween object directly, because the rotate modes need RotationTween's own
// interpolation, not a getter and setter pair. The manager takes ownership and the caller keeps
// only a handle.
TweenHandle Rotation(Transform* t, const Vec3& end, float duration, RotateMode mode, bool local) {
    auto tween = std::make_unique<RotationTween>(t, end, mode, local);
    // A negative duration counts as zero; it has to be set before the tween is moved into the
    // manager.
    tween->duration = std::max(0.0f, duration);
    return TweenHandle(TweenManager::Get().Add(std::move(tween)));
}

// Shared by punches and shakes. The maker is only stored here and runs when the tween starts, so a
// shake draws its random directions then.
TweenHandle OffsetPath(Transform* t, float duration, OffsetPathTween::Channel channel,
                       OffsetPathTween::PathMaker maker, bool snapping) {
    auto tween = std::make_unique<OffsetPathTween>(t, channel, std::move(maker), snapping);
    tween->duration = std::max(0.0f, duration);
    return TweenHandle(TweenManager::Get().Add(std::move(tween)));
}

// Vibrato counts swings per second and the fraction is dropped: 10 over 0.25 s gives 2. Results
// below two are raised to two when the path is made.
int Swings(int vibrato, float duration) {
    return static_cast<int>(static_cast<float>(vibrato) * std::max(0.0f, duration));
}

// Member pointers let the same two helpers serve both position properties.
constexpr auto kPos = &Transform::position;
constexpr auto kSetPos = &Transform::setPosition;
constexpr auto kLocal = &Transform::localPosition;
constexpr auto kSetLocal = &Transform::setLocalPosition;
}  // namespace

TweenHandle TweenMove(Transform* t, const Vec3& end, float duration) {
    if (!Present(t, "TweenMove")) return {};
    return VectorTween(t, end, duration, kPos, kSetPos);
}
// The index picks the coordinate: 0 for x, 1 for y and 2 for z, here and in the local variants.
TweenHandle TweenMoveX(Transform* t, float end, float duration) {
    if (!Present(t, "TweenMoveX")) return {};
    return AxisTween(t, 0, end, duration, kPos, kSetPos);
}
TweenHandle TweenMoveY(Transform* t, float end, float duration) {
    if (!Present(t, "TweenMoveY")) return {};
    return AxisTween(t, 1, end, duration, kPos, kSetPos);
}
TweenHandle TweenMoveZ(Transform* t, float end, float duration) {
    if (!Present(t, "TweenMoveZ")) return {};
    return AxisTween(t, 2, end, duration, kPos, kSetPos);
}

TweenHandle TweenLocalMove(Transform* t, const Vec3& end, float duration) {
    if (!Present(t, "TweenLocalMove")) return {};
    return VectorTween(t, end, duration, kLocal, kSetLocal);
}
TweenHandle TweenLocalMoveX(Transform* t, float end, float duration) {
    if (!Present(t, "TweenLocalMoveX")) return {};
    return AxisTween(t, 0, end, duration, kLocal, kSetLocal);
}
TweenHandle TweenLocalMoveY(Transform* t, float end, float duration) {
    if (!Present(t, "TweenLocalMoveY")) return {};
    return AxisTween(t, 1, end, duration, kLocal, kSetLocal);
}
TweenHandle TweenLocalMoveZ(Transform* t, float end, float duration) {
    if (!Present(t, "TweenLocalMoveZ")) return {};
    return AxisTween(t, 2, end, duration, kLocal, kSetLocal);
}

// What `endEuler` means depends on the mode. Fast and FastBeyond360 take it as the goal: from 0 to
// 720 on one axis, the latter makes two full turns while Fast sees no turn at all. The two
// axis-add modes take it as an amount added to the starting rotation.
TweenHandle TweenRotate(Transform* t, const Vec3& endEuler, float duration, RotateMode mode) {
    if (!Present(t, "TweenRotate")) return {};
    return Rotation(t, endEuler, duration, mode, false);
}
TweenHandle TweenLocalRotate(Transform* t, const Vec3& endEuler, float duration, RotateMode mode) {
    if (!Present(t, "TweenLocalRotate")) return {};
    return Rotation(t, endEuler, duration, mode, true);
}

TweenHandle TweenScale(Transform* t, const Vec3& end, float duration) {
    if (!Present(t, "TweenScale")) return {};
    return VectorTween(t, end, duration, &Transform::localScale, &Transform::setLocalScale);
}
// Spreads one factor over the three axes, so 2 becomes (2, 2, 2); the null check happens in the
// vector version.
TweenHandle TweenScale(Transform* t, float end, float duration) {
    return TweenScale(t, Vec3(end), duration);
}

// The punch is added to the starting scale, not multiplied. From scale 1, a punch of 0.2 with
// vibrato 10 over 1 s makes ten swings, the first peaking at 1 + 0.2 * 0.9 = 1.18.
TweenHandle TweenPunchScale(Transform* t, const Vec3& punch, float duration, int vibrato,
                            float elasticity) {
    if (!Present(t, "TweenPunchScale")) return {};
    const int swings = Swings(vibrato, duration);
    // At 0 the scale returns just to its start between swings; at 1 the backswing is as strong as
    // the punch apart from the fading.
    const float e = std::clamp(elasticity, 0.0f, 1.0f);
    return OffsetPath(
        t, duration, OffsetPathTween::Channel::LocalScale,
        [=](std::vector<Vec3>& out) { OffsetPathTween::MakePunch(out, swings, punch, e); }, false);
}

TweenHandle TweenShakePosition(Transform* t, float duration, const Vec3& strength, int vibrato,
                               float randomness, bool snapping, bool fadeOut) {
    if (!Present(t, "TweenShakePosition")) return {};
    const int changes = Swings(vibrato, duration);
    // A turn of up to 180 degrees either way already covers the full circle, so larger values
    // would add nothing.
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    return OffsetPath(
        t, duration, OffsetPathTween::Channel::LocalPosition,
        [=](std::vector<Vec3>& out) {
            // The values are captured by copy because this runs after the function has returned.
            OffsetPathTween::MakeShake(out, changes, strength, spread, fadeOut);
        },
        snapping);
}
// Shakes all three axes with the same strength; pass a vector with a zero to keep an axis still.
TweenHandle TweenShakePosition(Transform* t, float duration, float strength, int vibrato,
                               float randomness, bool snapping, bool fadeOut) {
    return TweenShakePosition(t, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}

}  // namespace engine
