#pragma once
// Tweens: values animated over time with an ease, run in the engine's tween phase.
//
// A tween is reached through a TweenHandle (an id with a generation counter): once the tween is
// complete or killed every call on the handle does nothing, so handles can be kept freely. A
// tween has a target object; when the target is destroyed the tween stops silently.
//
// Timing and rules:
// - Tweens run on scaled time (SetUpdate(true): real time). A tween made before or during Update
//   plays that frame's time already; one made after the tween phase, or inside it (in a
//   callback), starts with the next frame.
// - Start values are read when the tween starts playing: after its delay, and for a tween inside
//   a sequence when the sequence's playhead reaches it. SetRelative adds the end to that start.
// - Ends are exact: a finished tween sets its end value as given (a yoyo with an even number of
//   loops ends exactly on its start).
// - Callbacks: OnUpdate after each change, OnComplete once on arriving at the end, OnKill when
//   the tween dies (after OnComplete when it finishes). A tween stopped by its target's
//   destruction, or by a reset, fires none. An exception escaping a callback is logged and stops
//   that tween.
// - Kill(true) and Complete() jump to the end first; neither has effect on the end of a tween
//   that loops for ever (Kill(true) just kills it).
// - Incremental loops add up for values, whole-turn rotations and axis-added rotations; for the
//   shortest-way rotation, shakes, punches and sequences they restart.
// - Sequences are linear unless given an ease. They can be composed until they first play; the
//   tweens inside are driven by the sequence alone (control calls on them do nothing, a tween
//   that loops for ever plays once there). Events falling inside one frame happen in time order.
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

enum class Ease {
    Unset,  // the default ease (OutQuad)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
};
enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode {
    Fast,           // the shortest way to the end angles
    FastBeyond360,  // keeps whole turns: 0 -> 720 spins twice
    WorldAxisAdd,
    LocalAxisAdd,
};

// The value of `ease` at normalised time t in [0, 1].
float Evaluate(Ease ease, float t);

class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: for ever
    TweenHandle& SetUpdate(bool ignoreTimeScale);                         // true: runs on real time
    TweenHandle& SetRelative(bool relative = true);
    TweenHandle& SetId(int id);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    TweenHandle& OnKill(std::function<void()> fn);
    // false: stays alive (at its end) after completing, so it can be restarted; killed by hand.
    TweenHandle& SetAutoKill(bool autoKill);

    void Kill(bool complete = false);
    void Pause();
    void Play();
    void Restart();
    void Complete();  // jumps to the end and fires OnComplete
    bool IsActive() const;
    bool IsPlaying() const;
    float Elapsed() const;
    float Duration() const;
    uint64_t id() const { return id_; }

  private:
    uint64_t id_ = 0;
};

class Sequence : public TweenHandle {
  public:
    Sequence() = default;
    explicit Sequence(uint64_t id) : TweenHandle(id) {}
    Sequence& Append(TweenHandle t);
    Sequence& Join(TweenHandle t);  // runs alongside the last appended
    Sequence& Insert(float atSeconds, TweenHandle t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
};

namespace Tweening {
// Generic tweens from the getter's value at start to `end`.
TweenHandle To(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter,
               float end, float duration);
TweenHandle To(Ref<Object> target, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
               Vec2 end, float duration);
TweenHandle To(Ref<Object> target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
               Vec3 end, float duration);
TweenHandle To(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
               Color end, float duration);
TweenHandle To(Ref<Object> target, std::function<int()> getter, std::function<void(int)> setter,
               int end, float duration);
Sequence NewSequence(Ref<Object> target = nullptr);
// Kills every tween of the target; returns how many.
int Kill(const Object* target, bool complete = false);
// Pauses or resumes every top-level tween of the target; return how many.
int Pause(const Object* target);
int Play(const Object* target);
// Kills every top-level tween given this id with SetId; returns how many.
int KillById(int id, bool complete = false);
void KillAll(bool complete = false);
int ActiveCount();
}  // namespace Tweening

// Transform shortcuts.
TweenHandle TweenMove(Transform* t, const Vec3& end, float duration);
TweenHandle TweenMoveX(Transform* t, float end, float duration);
TweenHandle TweenMoveY(Transform* t, float end, float duration);
TweenHandle TweenMoveZ(Transform* t, float end, float duration);
TweenHandle TweenLocalMove(Transform* t, const Vec3& end, float duration);
TweenHandle TweenLocalMoveX(Transform* t, float end, float duration);
TweenHandle TweenLocalMoveY(Transform* t, float end, float duration);
TweenHandle TweenLocalMoveZ(Transform* t, float end, float duration);
TweenHandle TweenRotate(Transform* t, const Vec3& endEuler, float duration,
                        RotateMode mode = RotateMode::Fast);
TweenHandle TweenLocalRotate(Transform* t, const Vec3& endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
TweenHandle TweenScale(Transform* t, const Vec3& end, float duration);
TweenHandle TweenScale(Transform* t, float end, float duration);
TweenHandle TweenPunchScale(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
// Shakes the local position about where it was; the offset fades out when fadeOut.
TweenHandle TweenShakePosition(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false,
                               bool fadeOut = true);
TweenHandle TweenShakePosition(Transform* t, float duration, float strength = 1.0f,
                               int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                               bool fadeOut = true);

}  // namespace engine
