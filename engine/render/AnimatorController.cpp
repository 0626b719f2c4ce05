/*
 * Builds the state tables an Animator plays, either from a list of clips or from JSON, and looks
 * states up by name. FromJson reads the states first, because the default state and the
 * transitions are checked against them. Problems are reported through the field context with the
 * path of the offending entry, and the parsing relies on Fail not returning.
 */
#include "engine/render/AnimatorController.h"

#include "engine/render/AssetJson.h"

namespace engine {

// Returns the first match, as a pointer into `states`; adding or removing states can invalidate
// it.
const AnimatorState* AnimatorController::FindState(const std::string& stateName) const {
    for (const AnimatorState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

// A set name that matches no state gives null rather than falling back to the first state.
const AnimatorState* AnimatorController::DefaultState() const {
    if (!defaultState.empty()) return FindState(defaultState);
    return states.empty() ? nullptr : &states.front();
}

// Null clips are skipped. Clips sharing a name each get a state, but FindState reaches only the
// first of them.
std::shared_ptr<AnimatorController> AnimatorController::FromClips(
    const std::vector<std::shared_ptr<AnimationClip>>& clips) {
    auto c = std::make_shared<AnimatorController>();
    for (const auto& clip : clips) {
        if (!clip) continue;
        AnimatorState s;
        s.name = clip->name;
        s.clip = clip;
        c->states.push_back(std::move(s));
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, FieldContext& ctx) {
    using namespace assetjson;
    AllowOnly(j, {"name", "states", "defaultState", "transitions"}, ctx);
    auto c = std::make_shared<AnimatorController>();
    Optional(j, "name", c->name, ctx);
    const Json& states = Require(j, "states", ctx);
    if (!states.is_array() || states.empty()) Sub(ctx, "states").Fail("expected states");
    for (size_t i = 0; i < states.size(); ++i) {
        FieldContext at = Sub(ctx, "states", i);
        const Json& sj = states[i];
        AllowOnly(sj, {"name", "clip", "speed", "loop"}, at);
        AnimatorState s;
        Required(sj, "name", s.name, at);
        // Checked before this state is added, so it is compared with the earlier ones only.
        if (c->FindState(s.name)) Sub(at, "name").Fail("state \"" + s.name + "\" twice");
        const Json& clip = Require(sj, "clip", at);
        FieldContext clipCtx = Sub(at, "clip");
        if (clip.is_object()) {
            s.clip = AnimationClip::FromJson(clip, clipCtx);
            // An inline clip without a name takes its state's name; a clip given by reference
            // keeps its own.
            if (s.clip->name.empty()) s.clip->name = s.name;
        } else {
            FieldCodec<std::shared_ptr<AnimationClip>>::Read(clip, s.clip, clipCtx);
        }
        Optional(sj, "speed", s.speed, at);
        bool loop = false;
        // `loop` is assigned only when the setting is present; otherwise it stays unset and
        // looping() asks the clip.
        if (Optional(sj, "loop", loop, at)) s.loop = loop;
        c->states.push_back(std::move(s));
    }
    if (Optional(j, "defaultState", c->defaultState, ctx) && !c->FindState(c->defaultState))
        Sub(ctx, "defaultState").Fail("no state \"" + c->defaultState + "\"");
    if (j.contains("transitions")) {
        const Json& ts = j["transitions"];
        if (!ts.is_array()) Sub(ctx, "transitions").Fail("expected an array");
        for (size_t i = 0; i < ts.size(); ++i) {
            FieldContext at = Sub(ctx, "transitions", i);
            AllowOnly(ts[i], {"from", "to", "trigger", "bool", "value", "exitTime"}, at);
            AnimatorTransition t;
            Optional(ts[i], "from", t.from, at);
            Required(ts[i], "to", t.to, at);
            Optional(ts[i], "trigger", t.trigger, at);
            Optional(ts[i], "bool", t.boolParameter, at);
            Optional(ts[i], "value", t.boolValue, at);
            Optional(ts[i], "exitTime", t.exitTime, at);
            // Names are checked at load time, so a misspelt state fails here instead of being
            // silently skipped during play.
            if (!t.anyState() && !c->FindState(t.from))
                Sub(at, "from").Fail("no state \"" + t.from + "\"");
            if (!c->FindState(t.to)) Sub(at, "to").Fail("no state \"" + t.to + "\"");
            // With no condition at all, the transition would be taken as soon as its source state
            // was active.
            if (t.trigger.empty() && t.boolParameter.empty() && t.exitTime < 0)
                at.Fail("a transition needs a trigger, a bool or an exitTime");
            c->transitions.push_back(std::move(t));
        }
    }
    return c;
}

}  // namespace engine
