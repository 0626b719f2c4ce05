#pragma once
// The states an Animator can be in (each plays a clip) and the transitions between them.
// Transitions happen at once, without blending: on a trigger, on a bool parameter, or when the
// state's clip has played to `exitTime` (normalised). `from` "*" (or "") is any state.
//
// File format (assets/animations/<name>.json):
//   { "states": [ { "name": "idle", "clip": "animations/cannon_idle", "speed": 1,
//                   "loop": true } ],          "clip" may also be a clip object inline
//     "defaultState": "idle",                  the first state when absent
//     "transitions": [ { "from": "*", "to": "fire", "trigger": "Fire" },
//                      { "from": "fire", "to": "idle", "exitTime": 1 },
//                      { "from": "idle", "to": "move", "bool": "Moving", "value": true } ] }
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/AnimationClip.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    std::optional<bool> loop;  // the clip's own setting when unset
    bool looping() const { return loop ? *loop : (clip && clip->loop); }
};

struct AnimatorTransition {
    std::string from;  // "*" or "" for any state
    std::string to;
    std::string trigger;        // taken when this trigger is set (and consumes it)
    std::string boolParameter;  // taken while the bool equals boolValue
    bool boolValue = true;
    float exitTime = -1;  // taken once the state's normalised time reaches it; < 0 for none
    bool anyState() const { return from.empty() || from == "*"; }
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState;  // the first state when empty
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(const std::string& stateName) const;
    const AnimatorState* DefaultState() const;

    // One state per clip, named after the clip, the first one the default.
    static std::shared_ptr<AnimatorController> FromClips(
        const std::vector<std::shared_ptr<AnimationClip>>& clips);
    // Parses the file format above; failures go through ctx.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, FieldContext& ctx);
};

template <>
struct AssetKind<AnimatorController> {
    static constexpr const char* kName = "animator";
};

}  // namespace engine
