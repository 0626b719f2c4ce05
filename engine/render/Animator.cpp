/*
 * Plays one state at a time by moving a playhead and applying what it passes. Update picks the
 * frame time and Advance does the work in a fixed order: condition transitions, playhead, events,
 * tracks, then exit-time transitions. Play, OnEnable and transitions all switch state through
 * Enter. Event handlers and activated objects can switch or disable this animator in the middle of
 * a frame, so Enter and OnDisable raise `rt_.epoch`, and the running code compares it with its
 * saved copy to know when to stop.
 */
#include "engine/render/Animator.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimatedProperties.h"

namespace engine {
namespace {

// More wraps than this in one frame are not worth calling events for each.
constexpr int kMaxLoopsPerFrame = 8;

}  // namespace

// Replaces the controller but not the running state: `rt_.owner` still holds the old controller,
// so `rt_.state` stays valid until the next Enter or OnDisable.
void Animator::SetClips(const std::vector<std::shared_ptr<AnimationClip>>& clips) {
    controller = AnimatorController::FromClips(clips);
}

const AnimatorState* Animator::Resolve(const std::string& stateName) const {
    return controller ? controller->FindState(stateName) : nullptr;
}

// insert() reports true only for a new key, so a problem met every frame is logged once per
// component.
void Animator::Warn(const std::string& key, const std::string& text) {
    if (rt_.warned.insert(key).second) Debug::LogWarning(text);
}

// The name is checked even while the animator is off, so an unknown one warns at once and leaves
// the current or pending state as it was.
void Animator::Play(const std::string& stateName, int, float normalizedTime) {
    const AnimatorState* s = Resolve(stateName);
    if (!s) {
        Warn("play:" + stateName, fmt::format("Animator on \"{}\": no state \"{}\" to play",
                                              gameObject() ? gameObject()->name() : "", stateName));
        return;
    }
    if (!isActiveAndEnabled()) {
        // The name is kept rather than the pointer because the controller may be replaced before
        // OnEnable resolves it. A later Play overwrites an earlier request.
        rt_.pending = stateName;
        rt_.pendingTime = normalizedTime;
        return;
    }
    Enter(s, normalizedTime);
}

// Triggers form a set, so setting one twice before it is consumed still allows only one
// transition.
void Animator::SetTrigger(const std::string& name) { rt_.triggers.insert(name); }
void Animator::ResetTrigger(const std::string& name) { rt_.triggers.erase(name); }
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
// A bool that was never set reads as false, so a transition waiting for false can pass without any
// SetBool.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::HasState(int, const std::string& stateName) const {
    return Resolve(stateName) != nullptr;
}

// A 2 s clip with the playhead at 3 s reports 1.5. Without a length there is nothing to divide by,
// so the value is 0 until the first Advance and 1 afterwards, which lets an exit time of 1 pass.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    const AnimatorState* s = rt_.state;
    if (!s) return info;
    info.name = s->name;
    info.length = s->clip ? s->clip->length : 0.0f;
    info.loop = s->looping();
    info.speed = s->speed;
    if (info.length > 0)
        info.normalizedTime = rt_.time / info.length;
    else
        info.normalizedTime = rt_.time > 0 || !rt_.fresh ? 1.0f : 0.0f;
    return info;
}

// Starting at 0.5 of a 4 s clip puts the playhead at 2 s; negative starts become 0. `owner` is set
// together with `state` because the state lives inside the controller's vector.
void Animator::Enter(const AnimatorState* s, float normalizedTime) {
    rt_.state = s;
    rt_.owner = controller;
    const float length = s && s->clip ? s->clip->length : 0.0f;
    rt_.time = std::max(0.0f, normalizedTime) * length;
    rt_.fresh = true;
    ++rt_.epoch;
}

// Triggers set while off are dropped, but bools are kept. A pending Play wins over the default
// state; if its name no longer resolves, the default is used.
void Animator::OnEnable() {
    rt_.triggers.clear();
    if (!rt_.pending.empty()) {
        const AnimatorState* s = Resolve(rt_.pending);
        const float t = rt_.pendingTime;
        rt_.pending.clear();
        if (s) {
            Enter(s, t);
            return;
        }
    }
    const AnimatorState* s = nullptr;
    // The component's own defaultState comes before the controller's. If it names no state, the
    // animator stays without one and Advance does nothing.
    if (controller) s = defaultState.empty() ? controller->DefaultState() : Resolve(defaultState);
    if (s)
        Enter(s, 0.0f);
    else
        rt_.state = nullptr;
}

// Raising the epoch stops an Advance that is still running further up the call stack. The state
// pointer is cleared along with the owner, since it may dangle once the controller is released.
void Animator::OnDisable() {
    ++rt_.epoch;
    rt_.state = nullptr;
    rt_.owner.reset();
}

void Animator::Update() {
    const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                    : Time::deltaTime();
    Advance(dt);
}

// With a 2 s clip and the playhead at 5 s, a looping state samples at 1 s and any other holds its
// last pose at 2 s.
float Animator::ClipTime() const {
    const AnimatorState* s = rt_.state;
    const float length = s && s->clip ? s->clip->length : 0.0f;
    if (length <= 0) return 0.0f;
    if (s->looping()) return std::fmod(rt_.time, length);
    return std::min(rt_.time, length);
}

// Handles either the transitions with an exit time or those without, as the flag asks. List order
// is priority: the first one whose conditions all hold is taken, and no more than one per call.
bool Animator::TakeTransition(bool exitTimeOnly) {
    if (!controller || !rt_.state) return false;
    const AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
    for (const AnimatorTransition& t : controller->transitions) {
        if (!t.anyState() && t.from != rt_.state->name) continue;
        const bool hasExit = t.exitTime >= 0;
        if (exitTimeOnly != hasExit) continue;
        // Normalised time is not wrapped for loops, so an exitTime of 2.5 means two and a half
        // passes.
        if (hasExit && info.normalizedTime < t.exitTime) continue;
        if (!t.trigger.empty() && !rt_.triggers.count(t.trigger)) continue;
        if (!t.boolParameter.empty() && GetBool(t.boolParameter) != t.boolValue) continue;
        // A state that keeps its bool condition would restart every frame; stay in it.
        if (t.trigger.empty() && !hasExit && t.to == rt_.state->name) continue;
        // The target is looked up before the trigger is erased, so a transition that cannot be
        // taken does not use up its trigger.
        const AnimatorState* to = controller->FindState(t.to);
        if (!to) continue;
        if (!t.trigger.empty()) rt_.triggers.erase(t.trigger);
        Enter(to, 0.0f);
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    if (!rt_.state) return;
    // Runs before the playhead moves, so a state entered here plays and is sampled in this same
    // frame.
    TakeTransition(false);
    const AnimatorState* s = rt_.state;
    const AnimationClip* clip = s->clip.get();
    // Saved after the transition above, so only switches made by callbacks count as a change.
    const uint64_t epoch = rt_.epoch;
    const float from = rt_.time;
    const bool includeFrom = rt_.fresh;
    // Cleared before any event is called: a handler that calls Play sets it again through Enter,
    // and clearing it later would lose the new state's start events.
    rt_.fresh = false;
    // A negative product counts as 0, so the playhead never runs backwards.
    rt_.time += std::max(0.0f, dt * speed * s->speed);
    if (clip) {
        const bool still = s->looping() ? FireEventsInLoop(from, rt_.time, includeFrom)
                                        : FireEvents(from, rt_.time, includeFrom);
        if (!still || rt_.epoch != epoch) return;
        Sample(ClipTime());
        if (rt_.epoch != epoch || !rt_.state) return;
    }
    // Runs after sampling, so the finishing state's last pose is written first. The state entered
    // here is first sampled by the next Advance.
    TakeTransition(true);
}

// Splits the span into one call per pass. For a 2 s clip going from 1.5 to 4.5, the calls cover
// 1.5 to 2, 0 to 2 and 0 to 0.5. Passes beyond the limit are dropped, not postponed, since the
// playhead has already moved on.
bool Animator::FireEventsInLoop(float from, float to, bool includeFrom) {
    const float length = rt_.state->clip->length;
    // A clip without length can only fire events at time 0, and only on the first Advance after
    // entering.
    if (length <= 0) return FireEvents(0, 0, includeFrom);
    const int startLoop = static_cast<int>(std::floor(from / length));
    const int endLoop = static_cast<int>(std::floor(to / length));
    for (int k = startLoop; k <= endLoop && k < startLoop + kMaxLoopsPerFrame; ++k) {
        const float base = static_cast<float>(k) * length;
        const float a = k == startLoop ? from - base : 0.0f;
        const float b = k == endLoop ? to - base : length;
        // A loop's start is due once the playhead has wrapped onto it.
        if (!FireEvents(a, b, k == startLoop ? includeFrom : true)) return false;
    }
    return true;
}

bool Animator::FireEvents(float from, float to, bool includeFrom) {
    const AnimationClip* clip = rt_.state->clip.get();
    const uint64_t epoch = rt_.epoch;
    for (const AnimationEventKey& e : clip->events) {
        // The span excludes its start and includes its end, so an event on the border of two
        // frames fires once. `includeFrom` adds the start for a state just entered or a pass just
        // begun.
        const bool due = (e.time > from || (includeFrom && e.time >= from)) && e.time <= to;
        if (!due) continue;
        // Handlers are gathered before any is called, because a handler may add or remove
        // components and disturb the walk over components().
        std::vector<Ref<Component>> handlers;
        for (const auto& c : gameObject()->components())
            if (!c->engineState().destroyed && dynamic_cast<IAnimationEventHandler*>(c.get()))
                handlers.emplace_back(c.get());
        if (handlers.empty()) {
            Warn("event:" + e.function,
                 fmt::format("Animator on \"{}\": no receiver for the animation event \"{}\"",
                             gameObject()->name(), e.function));
            continue;
        }
        AnimationEventData data{e.function,        e.intParameter, e.floatParameter,
                                e.stringParameter, clip,           e.time};
        for (const Ref<Component>& r : handlers) {
            Component* c = r.get();
            // An earlier handler may have destroyed this one.
            if (!c || c->engineState().destroyed) continue;
            dynamic_cast<IAnimationEventHandler*>(c)->OnAnimationEvent(data);
            // Stops the remaining handlers as well as the remaining events, as they belong to a
            // state that is no longer playing.
            if (rt_.epoch != epoch || !isActiveAndEnabled()) return false;
        }
    }
    return true;
}

// Writes each track's value at `t` to the object at its path, where an empty path means the
// animator's own. Paths that lead nowhere are skipped.
void Animator::Sample(float t) {
    const AnimationClip* clip = rt_.state->clip.get();
    const uint64_t epoch = rt_.epoch;
    Transform* root = transform();
    for (const AnimationTrack& track : clip->tracks) {
        Transform* target = track.path.empty() ? root : root->Find(track.path);
        if (!target) continue;
        const Vec4 v = track.curve.Evaluate(t);
        // A single-axis track changes one component and keeps the others: axis 1 with value 3
        // turns (1, 2, 5) into (1, 3, 5).
        auto apply3 = [&track, &v](Vec3 current) {
            if (track.axis >= 0)
                current[track.axis] = v.x;
            else
                current = Vec3(v);
            return current;
        };
        switch (track.target) {
            case TrackTarget::LocalPosition:
                target->setLocalPosition(apply3(target->localPosition()));
                break;
            case TrackTarget::LocalEulerAngles:
                target->setLocalEulerAngles(track.axis >= 0 ? apply3(target->localEulerAngles())
                                                            : Vec3(v));
                break;
            case TrackTarget::LocalScale:
                target->setLocalScale(apply3(target->localScale()));
                break;
            case TrackTarget::Active: {
                // Curve values are floats, so anything above one half counts as on.
                const bool on = v.x > 0.5f;
                if (target->gameObject()->activeSelf() != on) target->gameObject()->SetActive(on);
                // SetActive can disable this animator, and OnDisable then lets go of the
                // controller that may hold `clip`, so the tracks must not be touched again.
                if (rt_.epoch != epoch || !isActiveAndEnabled()) return;
                break;
            }
            case TrackTarget::Property:
                if (!AnimatedProperties::Apply(*target->gameObject(), track.property, v))
                    Warn("prop:" + track.path + ":" + track.property,
                         fmt::format("Animator on \"{}\": nothing at \"{}\" takes \"{}\"",
                                     gameObject()->name(), track.path, track.property));
                break;
        }
    }
}

}  // namespace engine
