#pragma once
// The frame loop and the registries behind objects and components.
//
// The frame: one Engine::Tick(dt) runs, in this order (the code of Tick follows it line by line):
//   1. Phase::Input      CanvasInput (fit the canvases, lay out if dirty, route queued pointer
//                        input), JavaReports, then added Input hooks
//   2. Start calls pending from set-up code or from the input phase
//   3. fixed steps, as many as the accumulated scaled time holds (0.02 s each); in each:
//        FixedUpdate -> Phase::FixedStep (Physics: trigger detection, then added hooks) ->
//        Start calls for components enabled inside the step, so a body made by a trigger
//        callback starts before the next step moves it
//   4. Start calls still pending (components enabled during the fixed steps' hooks)
//   5. Update
//   6. Phase::Routines   Routines, then added hooks
//   7. Phase::Tweens     Tweens, then added hooks
//   8. LateUpdate
//   9. deferred destruction (Destroy calls that are due), then scene loads
//  10. Phase::Render     CanvasRender (lay out, selectables show their state), then added hooks
//  11. OnGUI
//  12. Phase::Interface  ImmediateGui, Audio, PrefsAutoSave, then added hooks
//  13. deferred destruction again: what OnGUI and the interface phase destroyed (a button's
//      click handler, a closing panel) goes in this frame, not one frame late
// The engine's own systems (EngineSystem) each have a fixed place in that order, whoever uses
// one first; hooks added with AddHook (game code, plug-ins) run after them, in the order added.
// Per-frame walks go by index over lists that only grow during the walk: a component enabled
// during a walk is first called on the next frame; one disabled or destroyed is skipped at once.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

enum class Phase { Input, FixedStep, Routines, Tweens, Render, Interface, Count };

// The engine's own per-frame systems, in the order they run (see the frame above). Each module
// installs its function when first used; its place in the frame is set here, not by that moment.
enum class EngineSystem {
    CanvasInput,
    JavaReports,
    Physics,
    Routines,
    Tweens,
    CanvasRender,
    ImmediateGui,
    Audio,
    PrefsAutoSave,
    Count
};

constexpr Phase PhaseOf(EngineSystem s) {
    switch (s) {
        case EngineSystem::CanvasInput:
        case EngineSystem::JavaReports:
            return Phase::Input;
        case EngineSystem::Physics:
            return Phase::FixedStep;
        case EngineSystem::Routines:
            return Phase::Routines;
        case EngineSystem::Tweens:
            return Phase::Tweens;
        case EngineSystem::CanvasRender:
            return Phase::Render;
        default:
            return Phase::Interface;
    }
}

class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

  private:
    friend class Engine;
    int sceneIndex_ = 0;
    float progress_ = 0;
    bool done_ = false;
    int framesWaited_ = 0;
};

class Engine {
  public:
    static Engine& Get();

    // Runs one frame of `dt` real seconds.
    void Tick(float dt);

    // Installs (or, with an empty function, removes) an engine system's per-frame call; returns
    // the call it replaces. Systems stay installed across Reset; a system's call must not replace
    // itself while it runs.
    std::function<void()> SetSystem(EngineSystem system, std::function<void()> fn);
    bool HasSystem(EngineSystem system) const {
        return static_cast<bool>(systems_[static_cast<int>(system)]);
    }

    // The fixed steps start over from this frame: the next one falls a whole step after the
    // frame's time began, whatever time was left over before. Something that must run the same
    // however long the program ran before it (a recorded battle) starts with this.
    void RestartFixedSteps() { fixedAccumulator_ = 0; }

    // Game code and plug-ins add their own calls to a phase, after the engine's systems.
    // Returns an id for RemoveHook.
    int AddHook(Phase phase, std::function<void()> fn);
    void RemoveHook(int id);

    // Scenes: a builder creates the objects of a scene index (the asset loader installs one).
    using SceneBuilder = std::function<void(int sceneIndex)>;
    void SetSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
    // Replaces the active scene at the end of this frame.
    void LoadScene(int sceneIndex);
    // Loads over the next frames; with allowSceneActivation false, holds at progress 0.9.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int sceneIndex);
    // Replaces the active scene now (tests and start-up).
    void LoadSceneNow(int sceneIndex);
    int activeScene() const { return activeScene_; }
    // The roots of the scenes, in the order they became roots: a copy, free to change the scene
    // while walking it.
    std::vector<GameObject*> RootObjects() const;
    // The same list itself, for walks that neither create, destroy nor re-parent objects.
    const std::vector<GameObject*>& Roots() const;

    // Application notices, relayed to every enabled, active component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // Destroys every object and resets time and registries: a fresh engine for the next test.
    void Reset();

    // Internal bookkeeping used by GameObject and Component.
    GameObject* Adopt(std::unique_ptr<GameObject> go);
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    int RootIndex(const GameObject* go) const;
    void ComponentWentLive(Component* c);
    void ComponentLeftLive(Component* c);
    void ScheduleDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    size_t objectCount() const { return objects_.size(); }
    bool insideFrame() const { return insideFrame_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive) const {
        for (GameObject* root : Roots())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

  private:
    Engine() = default;
    void FlushStarts();
    void Walk(int list, void (Component::*fn)());
    void Compact(int list);
    void ProcessDestroys();
    void ProcessSceneLoads();
    void RunHooks(Phase p);
    void DestroyTree(GameObject* go);
    void DestroyComponent(Component* c);
    void CompactRoots() const;
    void ForEachLive(const std::function<void(Component*)>& fn);

    struct Hook {
        int id;
        Phase phase;
        std::function<void()> fn;
        bool removed;
    };
    struct PendingDestroy {
        ObjectId id;
        double dueTime;
    };

    std::unordered_map<uint32_t, std::unique_ptr<GameObject>> objects_;  // by id index
    // Root objects; a removed root leaves a hole (null) until enough holes are swept out at once,
    // so adding and removing a root both take constant time. Each root knows its slot.
    mutable std::vector<GameObject*> roots_;
    mutable size_t rootHoles_ = 0;
    std::vector<Component*> lists_[4];
    bool dirty_[4] = {};
    std::vector<Ref<Component>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::function<void()> systems_[static_cast<int>(EngineSystem::Count)];
    std::vector<std::unique_ptr<Hook>> hooks_;
    int hookDepth_ = 0;
    int nextHook_ = 1;
    SceneBuilder sceneBuilder_;
    int activeScene_ = 0;
    int pendingScene_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    double fixedAccumulator_ = 0;
    bool insideFrame_ = false;
};

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectOfType<T>(includeInactive);
}

// Process-wide state outside the engine (single instances of game classes, static services)
// registers a reset here; ResetAll runs them after the engine reset, newest first.
void OnReset(std::function<void()> fn);
void ResetAll();

// A process-wide value of its own type T (a module's state struct), put back to T{} by every
// engine reset.
template <class T>
T& StateResetWithEngine() {
    static T state;
    static const bool registered = [] {
        OnReset([] { state = T{}; });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace engine
