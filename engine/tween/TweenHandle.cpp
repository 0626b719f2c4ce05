// The handle-side API: settings, control and queries, sequences' composition, and the generic
// value tweens.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {
TweenCore* Core(uint64_t id) { return TweenManager::Get().Resolve(id); }

// Timing settings are read when a sequence places a tween, and when a tween starts.
bool CanRetime(TweenCore* c) {
    // Adopt has already given the sequence this tween's length, and a started tween's position is
    // counted from its old delay, so new timing would not fit either.
    if (c->nested || c->started) {
        Debug::LogWarning("A tween's timing cannot change once it started or joined a sequence");
        return false;
    }
    return true;
}

// Hands the tween to the manager and returns only an id for it. The target is stored as an id too,
// which GoTo checks before it touches the value. A negative duration becomes 0, for which
// ProgressAt reports the end of the loop as soon as the delay is over.
template <class T>
TweenHandle MakeValueTween(Ref<Object> target, std::function<T()> getter,
                           std::function<void(T)> setter, T end, float duration) {
    if (!getter || !setter) {
        Debug::LogError("Tweening.To needs a getter and a setter");
        return {};
    }
    auto t = std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), end);
    t->duration = std::max(0.0f, duration);
    t->target = target.id();
    return TweenHandle(TweenManager::Get().Add(std::move(t)));
}
}  // namespace

// ---------------------------------------------------------------- settings

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // No CanRetime check is needed because the ease does not affect the length: ProgressAt reads
    // it at each step, so a change made while playing shows at the next one.
    if (TweenCore* c = Core(id_)) c->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenCore* c = Core(id_); c && CanRetime(c)) c->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Core(id_); c && CanRetime(c)) {
        // A negative count is stored as -1 and 0 is raised to 1: SetLoops(-5) runs for ever and
        // SetLoops(0) plays once.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
    if (TweenCore* c = Core(id_)) c->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    // ValueTween works out its end from this flag in Startup, which runs once, so a later change
    // is refused.
    if (TweenCore* c = Core(id_); c && !c->started) c->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetId(int id) {
    if (TweenCore* c = Core(id_)) c->userId = id;
    return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (TweenCore* c = Core(id_)) c->autoKill = autoKill;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    // Replaces an earlier callback instead of adding to it. If the tween has already completed,
    // the new one waits until Restart clears the completed flag and the end is reached again.
    if (TweenCore* c = Core(id_)) c->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (TweenCore* c = Core(id_)) c->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
    if (TweenCore* c = Core(id_)) c->onKill = std::move(fn);
    return *this;
}

// ---------------------------------------------------------------- control
// A tween inside a sequence is driven by the sequence alone: control calls on it do nothing.

void TweenHandle::Kill(bool complete) {
    if (TweenCore* c = Core(id_); c && !c->nested) TweenManager::Get().Kill(c, complete, false);
}

void TweenHandle::Pause() {
    if (TweenCore* c = Core(id_); c && !c->nested) c->paused = true;
}

void TweenHandle::Play() {
    if (TweenCore* c = Core(id_); c && !c->nested) c->paused = false;
}

void TweenHandle::Restart() {
    if (TweenCore* c = Core(id_); c && !c->nested) TweenManager::Get().Restart(c);
}

void TweenHandle::Complete() {
    if (TweenCore* c = Core(id_); c && !c->nested) TweenManager::Get().Complete(c);
}

bool TweenHandle::IsActive() const { return Core(id_) != nullptr; }

// A tween still waiting out its delay counts as playing. So does an uncompleted one in a paused
// sequence, since only the tween's own flags are read.
bool TweenHandle::IsPlaying() const {
    const TweenCore* c = Core(id_);
    return c && !c->paused && !c->completed;
}

// Leaves the delay out but counts earlier loops: with a delay of 1 and a position of 3.5 it gives
// 2.5, and 0 during the delay.
float TweenHandle::Elapsed() const {
    const TweenCore* c = Core(id_);
    return c ? static_cast<float>(std::max(0.0, c->position - c->delay)) : 0.0f;
}

// Covers all loops without the delay: a duration of 2 looped 3 times gives 6, and an endless tween
// gives infinity.
float TweenHandle::Duration() const {
    const TweenCore* c = Core(id_);
    return c ? static_cast<float>(c->LoopsDuration()) : 0.0f;
}

// ---------------------------------------------------------------- sequences

namespace {
SequenceTween* Open(uint64_t id) {
    auto* seq = dynamic_cast<SequenceTween*>(Core(id));
    if (seq && seq->started) {
        Debug::LogWarning("A sequence cannot change once it started");
        return nullptr;
    }
    return seq;
}

// Takes `t` out of the top-level tweens; its length on the timeline, or a negative number
// when it cannot join.
double Adopt(SequenceTween* seq, TweenHandle t) {
    TweenCore* c = Core(t.id());
    if (!c) return -1;
    if (c == seq || c->nested || c->started) {
        Debug::LogWarning("A tween can join one sequence only, before it starts");
        return -1;
    }
    // Its length would be infinite, which leaves later Append calls no end to start from.
    if (c->loops < 0) {
        Debug::LogWarning("A tween looping for ever cannot join a sequence; it plays once");
        c->loops = 1;
    }
    c->nested = true;
    // Play ignores nested tweens, so a pause kept from before could no longer be lifted through
    // the handle.
    c->paused = false;
    // The delay takes up room on the timeline: a delay of 0.5 and two loops of 1 second give 2.5.
    return c->FullDuration();
}

// Shared by Append, Join and Insert: `at` works out the time from the sequence, and a null `at`
// means `fixed` is used. Open has to come before Adopt, or a tween would be marked nested with no
// sequence to drive it.
void Place(uint64_t seqId, TweenHandle t, double (*at)(const SequenceTween&), double fixed) {
    SequenceTween* seq = Open(seqId);
    if (!seq) return;
    const double length = Adopt(seq, t);
    if (length < 0) return;
    seq->AddTween(at ? at(*seq) : fixed, t.id(), length);
}
}  // namespace

Sequence& Sequence::Append(TweenHandle t) {
    Place(
        id(), t, [](const SequenceTween& s) { return s.end(); }, 0);
    return *this;
}

Sequence& Sequence::Join(TweenHandle t) {
    Place(
        id(), t, [](const SequenceTween& s) { return s.lastInsert(); }, 0);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, TweenHandle t) {
    Place(id(), t, nullptr, std::max(0.0f, atSeconds));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceTween* seq = Open(id())) seq->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (SequenceTween* seq = Open(id())) seq->AddCallback(seq->end(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (SequenceTween* seq = Open(id())) seq->AddCallback(std::max(0.0f, atSeconds), std::move(fn));
    return *this;
}

// ---------------------------------------------------------------- Tweening

namespace Tweening {

TweenHandle To(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter,
               float end, float duration) {
    return MakeValueTween<float>(target, std::move(getter), std::move(setter), end, duration);
}
TweenHandle To(Ref<Object> target, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
               Vec2 end, float duration) {
    return MakeValueTween<Vec2>(target, std::move(getter), std::move(setter), end, duration);
}
TweenHandle To(Ref<Object> target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
               Vec3 end, float duration) {
    return MakeValueTween<Vec3>(target, std::move(getter), std::move(setter), end, duration);
}
TweenHandle To(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
               Color end, float duration) {
    return MakeValueTween<Color>(target, std::move(getter), std::move(setter), end, duration);
}
TweenHandle To(Ref<Object> target, std::function<int()> getter, std::function<void(int)> setter,
               int end, float duration) {
    return MakeValueTween<int>(target, std::move(getter), std::move(setter), end, duration);
}

// The sequence is live as soon as it is added, so it has to be composed before Update starts
// playing it.
Sequence NewSequence(Ref<Object> target) {
    auto seq = std::make_unique<SequenceTween>();
    seq->target = target.id();
    return Sequence(TweenManager::Get().Add(std::move(seq)));
}

int Kill(const Object* target, bool complete) {
    return target ? TweenManager::Get().KillTarget(target->id(), complete) : 0;
}

int Pause(const Object* target) {
    return target ? TweenManager::Get().PauseTarget(target->id(), true) : 0;
}

int Play(const Object* target) {
    return target ? TweenManager::Get().PauseTarget(target->id(), false) : 0;
}

// Tweens that were never given an id hold 0, so passing 0 matches all of those at top level.
int KillById(int id, bool complete) { return TweenManager::Get().KillUserId(id, complete); }

void KillAll(bool complete) { TweenManager::Get().KillAll(complete); }

int ActiveCount() { return TweenManager::Get().ActiveCount(); }

}  // namespace Tweening

}  // namespace engine
