#pragma once
// The frame loop and the registries behind objects and components.
//
// One Engine::Tick(dt), in order:
//   Input hooks -> pending Start calls -> fixed steps (0.02 s of scaled time, accumulated; each:
//   FixedUpdate, then FixedStep hooks, where triggers are detected) -> pending Start calls ->
//   Update -> Routine hooks -> Tween hooks -> LateUpdate -> deferred destruction and scene
//   loads -> Render hooks -> OnGUI and Interface hooks.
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

    // Systems (routines, tweens, physics, interface, renderer) hook themselves into a phase.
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
    std::vector<GameObject*> RootObjects() const { return roots_; }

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
        for (GameObject* root : roots_)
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
    std::vector<GameObject*> roots_;
    std::vector<Component*> lists_[4];
    bool dirty_[4] = {};
    std::vector<Ref<Component>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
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
