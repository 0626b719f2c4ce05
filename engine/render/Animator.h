#pragma once
// Plays the states of an AnimatorController on its object: each frame, in its Update, it moves
// the playhead, writes the clip's tracks to the objects below it and calls the events passed.
//
// Enabling the animator (or activating its object) starts the default state from the beginning,
// unless Play() named a state while it was off. Play() on a running animator switches at once;
// the new pose is written on the next Update.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimatorController.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

struct AnimatorStateInfo {
    std::string name;
    // Whole loops done plus the fraction of the current one; keeps growing past 1 on a clip that
    // does not loop.
    float normalizedTime = 0;
    float length = 0;  // seconds
    float speed = 1;
    bool loop = false;
    bool IsName(const std::string& n) const { return !name.empty() && n == name; }
};

class Animator : public ComponentOf<Animator> {
  public:
    std::shared_ptr<AnimatorController> controller;
    // Overrides the controller's default state when set.
    std::string defaultState;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Gives the animator one state per clip (the "clips" setting of scene files).
    void SetClips(const std::vector<std::shared_ptr<AnimationClip>>& clips);

    // Switches to `stateName` at `normalizedTime` of its clip. Unknown names log a warning.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool HasState(int layer, const std::string& stateName) const;

    // What Update does with the frame time: advance `dt` seconds (before speeds).
    void Advance(float dt);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    const AnimatorState* Resolve(const std::string& stateName) const;
    void Enter(const AnimatorState* s, float normalizedTime);
    bool TakeTransition(bool exitTimeOnly);
    // Returns false when a callback turned this animator off or switched its state.
    bool FireEvents(float from, float to, bool includeFrom);
    bool FireEventsInLoop(float from, float to, bool includeFrom);
    void Sample(float clipTime);
    float ClipTime() const;
    void Warn(const std::string& key, const std::string& text);

    // Playback state; a copy of the component starts afresh.
    struct Runtime {
        const AnimatorState* state = nullptr;
        std::shared_ptr<AnimatorController> owner;  // keeps `state` alive
        float time = 0;                             // seconds into the state, growing
        bool fresh = false;                         // events at the start time are still due
        std::string pending;                        // asked for while off
        float pendingTime = 0;
        uint64_t epoch = 0;
        std::set<std::string> triggers;
        std::set<std::string> warned;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };
    Runtime rt_;
    std::map<std::string, bool> bools_;
};

}  // namespace engine
