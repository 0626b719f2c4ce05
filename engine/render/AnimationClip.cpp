/*
 * Builds an animation clip from JSON and reports malformed parts through the field context. For
 * each track, FromJson first has ResolveProperty turn the property name into a target and axis,
 * since these decide how many values a key needs, and then ReadKeys fills the curve to that width.
 * Events are read after the tracks and sorted by time, and the latest key or event time gives the
 * default length.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

#include "engine/render/AssetJson.h"

namespace engine {
namespace {

struct Builtin {
    const char* name;
    TrackTarget target;
    int width;
};
// Both rotation names map to Euler angles, so "localRotation" takes three values, not the four of
// a quaternion.
constexpr Builtin kBuiltins[] = {
    {"localPosition", TrackTarget::LocalPosition, 3},
    {"localEulerAngles", TrackTarget::LocalEulerAngles, 3},
    {"localRotation", TrackTarget::LocalEulerAngles, 3},
    {"localScale", TrackTarget::LocalScale, 3},
    {"active", TrackTarget::Active, 1},
};

Interpolation ReadInterpolation(const Json& track, const FieldContext& ctx) {
    if (!track.contains("interpolation")) return Interpolation::Linear;
    const Json& v = track["interpolation"];
    if (v == "linear") return Interpolation::Linear;
    if (v == "step") return Interpolation::Step;
    if (v == "smooth") return Interpolation::Smooth;
    // Fail has to leave by throwing or the like: no value is returned after it, and ReadKeys
    // likewise would go on to use null `t` and `v`.
    assetjson::Sub(ctx, "interpolation").Fail("expected \"linear\", \"step\" or \"smooth\"");
}

// A `wantWidth` of 0 accepts the width of the first key and holds the rest to it; a positive one
// is required of each key.
Curve ReadKeys(const Json& keys, int wantWidth, Interpolation interp, const FieldContext& ctx) {
    if (!keys.is_array() || keys.empty()) ctx.Fail("expected a non-empty array of keys");
    Curve c;
    c.interpolation = interp;
    c.width = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const FieldContext at = assetjson::Sub(ctx, "", i);
        const Json& k = keys[i];
        const Json* t = nullptr;
        const Json* v = nullptr;
        if (k.is_array() && k.size() == 2) {
            t = &k[0];
            v = &k[1];
        } else if (k.is_object() && k.contains("time") && k.contains("value")) {
            t = &k["time"];
            v = &k["value"];
        } else {
            at.Fail("expected [time, value] or {\"time\": t, \"value\": v}");
        }
        if (!t->is_number()) at.Fail("a key's time must be a number");
        Keyframe key;
        key.time = t->get<float>();
        int w = assetjson::ReadValue(*v, key.value, at);
        // The colour [1, 0, 0] becomes (1, 0, 0, 1) and counts as four values, so it can share a
        // track with keys that give alpha.
        if (wantWidth == 4 && w == 3) {
            key.value.w = 1;  // a colour without alpha is opaque
            w = 4;
        }
        if (wantWidth > 0 && w != wantWidth)
            at.Fail("expected " + std::to_string(wantWidth) + " value(s), got " +
                    std::to_string(w));
        if (c.width == 0) c.width = w;
        if (w != c.width) at.Fail("every key of a track needs the same number of values");
        // Equal times pass; only a step back in time is refused.
        if (!c.keys.empty() && key.time < c.keys.back().time)
            at.Fail("keys must be in increasing time");
        c.keys.push_back(key);
    }
    return c;
}

}  // namespace

bool AnimationClip::ResolveProperty(AnimationTrack& track, std::string& error) {
    const std::string& p = track.property;
    // Reset first, so a track resolved before does not keep its old axis.
    track.axis = -1;
    for (const Builtin& b : kBuiltins) {
        const std::string name = b.name;
        if (p == name) {
            track.target = b.target;
            return true;
        }
        // "localPosition.y" has 15 characters against 13 for the name, with the dot at index 13;
        // its last character gives axis 1.
        if (b.width == 3 && p.size() == name.size() + 2 && p.compare(0, name.size(), name) == 0 &&
            p[name.size()] == '.') {
            const char axis = p.back();
            if (axis < 'x' || axis > 'z') {
                error = "axis must be x, y or z";
                return false;
            }
            track.target = b.target;
            track.axis = axis - 'x';
            return true;
        }
    }
    if (p.empty()) {
        error = "empty property";
        return false;
    }
    // Names that match no built-in are left to AnimatedProperties and are not checked here.
    track.target = TrackTarget::Property;
    return true;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, FieldContext& ctx) {
    using namespace assetjson;
    AllowOnly(j, {"name", "length", "loop", "tracks", "events"}, ctx);
    auto clip = std::make_shared<AnimationClip>();
    Optional(j, "name", clip->name, ctx);
    Optional(j, "loop", clip->loop, ctx);
    float lastKey = 0;
    if (j.contains("tracks")) {
        const Json& tracks = j["tracks"];
        if (!tracks.is_array()) Sub(ctx, "tracks").Fail("expected an array");
        for (size_t i = 0; i < tracks.size(); ++i) {
            const FieldContext at = Sub(ctx, "tracks", i);
            const Json& t = tracks[i];
            AllowOnly(t, {"path", "property", "interpolation", "keys"}, at);
            AnimationTrack track;
            Optional(t, "path", track.path, at);
            Required(t, "property", track.property, at);
            std::string error;
            if (!ResolveProperty(track, error)) Sub(at, "property").Fail(error);
            // 0 leaves the width to the first key, as for "alpha"; a single axis or the active
            // flag needs 1 value, a whole transform property 3 and a colour 4.
            int width = 0;
            if (track.axis >= 0 || track.target == TrackTarget::Active)
                width = 1;
            else if (track.target != TrackTarget::Property)
                width = 3;
            else if (track.property == "color" || track.property.ends_with(".color"))
                width = 4;
            // The active flag is stepped whatever the file says; its "interpolation" is not even
            // read.
            const Interpolation interp = track.target == TrackTarget::Active
                                             ? Interpolation::Step
                                             : ReadInterpolation(t, at);
            track.curve = ReadKeys(Require(t, "keys", at), width, interp, Sub(at, "keys"));
            lastKey = std::max(lastKey, track.curve.endTime());
            clip->tracks.push_back(std::move(track));
        }
    }
    if (j.contains("events")) {
        const Json& events = j["events"];
        if (!events.is_array()) Sub(ctx, "events").Fail("expected an array");
        for (size_t i = 0; i < events.size(); ++i) {
            const FieldContext at = Sub(ctx, "events", i);
            AllowOnly(events[i], {"time", "function", "int", "float", "string"}, at);
            AnimationEventKey e;
            Required(events[i], "time", e.time, at);
            Required(events[i], "function", e.function, at);
            if (e.function.empty()) Sub(at, "function").Fail("must not be empty");
            Optional(events[i], "int", e.intParameter, at);
            Optional(events[i], "float", e.floatParameter, at);
            Optional(events[i], "string", e.stringParameter, at);
            lastKey = std::max(lastKey, e.time);
            clip->events.push_back(std::move(e));
        }
        // A stable sort keeps events with equal times in their file order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    // With the last key at 0.5 and an event at 0.9, the default is 0.9. An explicit length
    // replaces it and may be shorter than the last key.
    clip->length = lastKey;
    if (Optional(j, "length", clip->length, ctx) && clip->length < 0)
        Sub(ctx, "length").Fail("must not be negative");
    return clip;
}

}  // namespace engine
