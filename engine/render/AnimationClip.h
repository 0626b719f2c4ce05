#pragma once
// An animation as data: keyframed tracks on objects at paths below the animated one, and named
// events that call back into components (IAnimationEventHandler) when the playhead passes them.
//
// Track properties:
//   "localPosition", "localEulerAngles" (degrees, so whole turns survive), "localScale"
//     (3 values), or one axis of them: "localPosition.y";
//   "active" (the object's active flag; held, never blended);
//   "color" and "alpha", or "<Type>.<property>": values given to the first component on the
//     object that takes that property (see AnimatedProperties).
// File format (assets/animations/<name>.json):
//   { "name": "idle", "length": 1.0, "loop": true,
//     "tracks": [ { "path": "barrel", "property": "localPosition",
//                   "interpolation": "linear" | "step" | "smooth",
//                   "keys": [ [0, [0, 0, 0]], [0.5, [0, 0, -0.2]] ] } ],
//     "events": [ { "time": 0.9, "function": "ResetPosition", "int": 0, "float": 0,
//                   "string": "" } ] }
//   Keys are [time, value] or {"time": t, "value": v}; a value is a number, an array of
//   numbers, true / false, or a colour "#RRGGBB[AA]". "length" defaults to the last key.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Curve.h"

namespace engine {

struct FieldContext;

enum class TrackTarget {
    LocalPosition,
    LocalEulerAngles,
    LocalScale,
    Active,
    Property,  // through AnimatedProperties
};

struct AnimationTrack {
    std::string path;      // below the animated object; "" for the object itself
    std::string property;  // as written in the file
    TrackTarget target = TrackTarget::Property;
    int axis = -1;  // 0..2 for "localPosition.x" and the like, else -1
    Curve curve;
};

struct AnimationEventKey {
    float time = 0;
    std::string function;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

class AnimationClip {
  public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEventKey> events;  // in increasing time

    // Fills target and axis from a track's property name; false when the name is malformed
    // (the reason in `error`).
    static bool ResolveProperty(AnimationTrack& track, std::string& error);
    // Parses the file format above; failures go through ctx (which names file and field).
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, FieldContext& ctx);
};

// Whatever an animation event hands to its receiver.
struct AnimationEventData {
    std::string function;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
    const AnimationClip* clip = nullptr;
    float time = 0;
};

// Components on the animated object that want its clips' events implement this.
struct IAnimationEventHandler {
    virtual void OnAnimationEvent(const AnimationEventData& e) = 0;
    virtual ~IAnimationEventHandler() = default;
};

template <>
struct AssetKind<AnimationClip> {
    static constexpr const char* kName = "animation";
};

}  // namespace engine
