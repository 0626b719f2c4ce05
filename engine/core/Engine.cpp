/*
 * Runs the frame loop and owns the game objects, while components take part through live lists and
 * a queue of pending starts. Tick advances time, then alternates walks over those lists with
 * engine systems and hooks, and handles due destruction and scene loads between them. Since
 * callbacks may create, disable or destroy objects, lists are walked by index, removed entries
 * become null holes that are swept later, and targets are kept as ids or Refs that are checked
 * again before use. Reset empties objects, queues and time but leaves systems, hooks and the scene
 * builder installed.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Recycler.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
constexpr int kListUpdate = 0, kListLate = 1, kListFixed = 2, kListGui = 3;
// Indexed by the kList constants, as are lists_, dirty_ and each component's listIndex, so the
// order here must match theirs.
constexpr unsigned kListFlag[4] = {kCbUpdate, kCbLateUpdate, kCbFixedUpdate, kCbOnGUI};

// Built on first call, so a registration works even during static initialisation.
std::vector<std::function<void()>>& ResetFns() {
    static std::vector<std::function<void()>> v;
    return v;
}
}  // namespace

Engine& Engine::Get() {
    static Engine e;
    return e;
}

// ---------------------------------------------------------------- frame

// Follows the numbered frame order in Engine.h.
void Engine::Tick(float dt) {
    auto& ts = TimeState::Get();
    if (dt < 0) dt = 0;
    insideFrame_ = true;
    ts.unscaledDeltaTime = dt;
    ts.unscaledTime += dt;
    // Only scaled time is capped: after a long stall unscaledTime grows by the whole dt, while the
    // fixed steps below have a bounded amount to catch up.
    ts.deltaTime = std::min(dt, ts.maximumDeltaTime) * ts.timeScale;
    ts.time += ts.deltaTime;

    RunHooks(Phase::Input);  // 1
    FlushStarts();           // 2

    fixedAccumulator_ += ts.deltaTime;
    // 3. A tiny tolerance keeps 0.02 s frames from skipping a step to rounding.
    while (ts.fixedDeltaTime > 0 && fixedAccumulator_ + 1e-7 >= ts.fixedDeltaTime) {
        // The remainder carries over: with 0.05 s accumulated and 0.02 s steps, two steps run and
        // about 0.01 s waits for the next frame. The tolerance can leave it slightly below zero,
        // which the next frame makes up.
        fixedAccumulator_ -= ts.fixedDeltaTime;
        ts.fixedTime += ts.fixedDeltaTime;
        ts.inFixed = true;
        Walk(kListFixed, &Component::FixedUpdate);
        RunHooks(Phase::FixedStep);
        ts.inFixed = false;
        FlushStarts();
    }

    FlushStarts();                            // 4
    Walk(kListUpdate, &Component::Update);    // 5
    RunHooks(Phase::Routines);                // 6
    RunHooks(Phase::Tweens);                  // 7
    Walk(kListLate, &Component::LateUpdate);  // 8
    ProcessDestroys();                        // 9
    ProcessSceneLoads();
    RunHooks(Phase::Render);            // 10
    Walk(kListGui, &Component::OnGUI);  // 11
    RunHooks(Phase::Interface);         // 12
    ProcessDestroys();                  // 13
    // Holes are swept only here, after the walks, because moving entries during a walk would make
    // it skip or repeat components.
    for (int l = 0; l < 4; ++l)
        Compact(l);
    ++ts.frameCount;
    insideFrame_ = false;
}

void Engine::FlushStarts() {
    // The size is read again each time round, so a component that goes live inside another's Start
    // is started in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c) continue;
        auto& st = c->engineState();
        // A component disabled before its Start is dropped from the queue; ComponentWentLive
        // queues it again when it is next enabled. The started flag also covers one queued twice.
        if (st.started || !st.live || st.destroyed) continue;
        st.started = true;
        c->Start();
    }
    pendingStart_.clear();
}

void Engine::Walk(int list, void (Component::*fn)()) {
    // Components lie wherever they were allocated: over large lists each call would wait for
    // memory, so the walk asks for the component 64 places ahead while it calls this one.
    constexpr size_t kAhead = 64;
    auto& l = lists_[list];
    // The length is fixed up front, so components added by a callback lie beyond the end of this
    // walk.
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            if (const Component* ahead = l[i + kAhead]) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            }
        Component* c = l[i];
        // Null is a hole left by ComponentLeftLive. An unstarted component went live after the
        // last FlushStarts and must not be updated before its Start.
        if (!c || !c->engineState().started) continue;
        (c->*fn)();
    }
}

void Engine::Compact(int list) {
    if (!dirty_[list]) return;
    auto& l = lists_[list];
    size_t w = 0;
    // Keeps the order and moves entries down in place. In a list of A, null, B, B goes from place
    // 2 to 1 and its listIndex follows; a stale index would make ComponentLeftLive blank another
    // component's entry.
    for (size_t r = 0; r < l.size(); ++r) {
        if (!l[r]) continue;
        l[w] = l[r];
        l[w]->engineState().listIndex[list] = static_cast<int>(w);
        ++w;
    }
    l.resize(w);
    dirty_[list] = false;
}

std::function<void()> Engine::SetSystem(EngineSystem system, std::function<void()> fn) {
    return std::exchange(systems_[static_cast<int>(system)], std::move(fn));
}

int Engine::AddHook(Phase phase, std::function<void()> fn) {
    hooks_.push_back(std::make_unique<Hook>(Hook{nextHook_, phase, std::move(fn), false}));
    return nextHook_++;
}

void Engine::RemoveHook(int id) {
    // Marked first and erased only when no hooks are running, since erasing at once could free the
    // function that is making this call.
    for (auto& h : hooks_)
        if (h->id == id) h->removed = true;
    if (hookDepth_ == 0) std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

void Engine::RunHooks(Phase p) {
    for (int s = 0; s < static_cast<int>(EngineSystem::Count); ++s)
        if (PhaseOf(static_cast<EngineSystem>(s)) == p && systems_[s]) systems_[s]();
    // Hooks live behind stable pointers: one may add or remove hooks while it runs.
    ++hookDepth_;
    // A hook added by another hook to the phase being run is reached in this same pass, as the
    // size is read again.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        Hook* h = hooks_[i].get();
        if (h->phase == p && !h->removed) h->fn();
    }
    if (--hookDepth_ == 0) std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

// ---------------------------------------------------------------- live lists

void Engine::ComponentWentLive(Component* c) {
    auto& st = c->engineState();
    for (int l = 0; l < 4; ++l) {
        // The index check keeps a component from entering a list twice, which would call it twice
        // a frame.
        if ((c->callbackFlags() & kListFlag[l]) && st.listIndex[l] < 0) {
            st.listIndex[l] = static_cast<int>(lists_[l].size());
            lists_[l].push_back(c);
        }
    }
    if (!st.started) pendingStart_.emplace_back(c);
}

void Engine::ComponentLeftLive(Component* c) {
    auto& st = c->engineState();
    st.live = false;
    for (int l = 0; l < 4; ++l) {
        if (st.listIndex[l] >= 0) {
            // Leaves a hole instead of erasing, so a walk in progress keeps its place and the
            // other components' indexes stay valid.
            lists_[l][static_cast<size_t>(st.listIndex[l])] = nullptr;
            st.listIndex[l] = -1;
            dirty_[l] = true;
        }
    }
}

void Engine::ForEachLive(const std::function<void(Component*)>& fn) {
    // Hierarchy order, collected first: a notice may create or destroy objects.
    std::vector<Ref<Component>> all;
    const auto& roots = Roots();
    // Pushed in reverse so that the first root is popped first; children below are treated alike,
    // giving parents before children and siblings in order.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeInHierarchy()) continue;
        for (auto& c : go->components())
            if (c->engineState().live) all.emplace_back(c.get());
        const auto& ch = go->transform()->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    for (auto& r : all)
        if (Component* c = r.get(); c && c->engineState().live) fn(c);
}

void Engine::SendApplicationPause(bool paused) {
    Application::NotePause(paused);
    ForEachLive([paused](Component* c) { c->OnApplicationPause(paused); });
}
void Engine::SendApplicationFocus(bool focused) {
    Application::NoteFocus(focused);
    ForEachLive([focused](Component* c) { c->OnApplicationFocus(focused); });
}
void Engine::SendApplicationQuit() {
    ForEachLive([](Component* c) { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------- objects

GameObject* Engine::Adopt(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    objects_.emplace(raw->id().index, std::move(go));
    return raw;
}

void Engine::AddRoot(GameObject* go) {
    if (go->isAsset() || go->rootSlot() >= 0) return;
    go->setRootSlot(static_cast<int>(roots_.size()));
    roots_.push_back(go);
}

void Engine::RemoveRoot(GameObject* go) {
    const int slot = go->rootSlot();
    if (slot < 0) return;
    // The other roots keep their slots. With 40 slots, the 20th hole is still left alone and the
    // 21st starts a sweep.
    roots_[static_cast<size_t>(slot)] = nullptr;
    go->setRootSlot(-1);
    // Swept once the holes are half the list: each removal pays for one move at most.
    if (++rootHoles_ > 16 && rootHoles_ * 2 > roots_.size()) CompactRoots();
}

void Engine::CompactRoots() const {
    if (rootHoles_ == 0) return;
    size_t w = 0;
    for (GameObject* go : roots_) {
        if (!go) continue;
        // Writing never overtakes reading, so the list can be packed while it is walked.
        go->setRootSlot(static_cast<int>(w));
        roots_[w++] = go;
    }
    roots_.resize(w);
    rootHoles_ = 0;
}

const std::vector<GameObject*>& Engine::Roots() const {
    CompactRoots();
    return roots_;
}

std::vector<GameObject*> Engine::RootObjects() const { return Roots(); }

int Engine::RootIndex(const GameObject* go) const {
    if (go->rootSlot() < 0) return -1;
    // Slots count holes too: a root in slot 1 behind one hole has index 0, which holds only after
    // packing.
    CompactRoots();
    return go->rootSlot();
}

void Engine::ScheduleDestroy(Object* obj, float delay) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) go->MarkPendingDestroy();
    // Keeps the id, not the pointer, as the object may be gone by then. The delay runs in scaled
    // time, so it stands still while timeScale is 0; a negative one counts as zero.
    pendingDestroy_.push_back({obj->id(), TimeState::Get().time + std::max(0.0f, delay)});
}

void Engine::ProcessDestroys() {
    // OnDestroy may destroy more: loop until nothing due is left.
    for (;;) {
        const double now = TimeState::Get().time + 1e-9;
        std::vector<ObjectId> due;
        // Due entries leave the queue before any is destroyed, because OnDestroy may add to the
        // queue. An object queued twice is not found the second time.
        std::erase_if(pendingDestroy_, [&](const PendingDestroy& p) {
            if (p.dueTime > now) return false;
            due.push_back(p.id);
            return true;
        });
        if (due.empty()) return;
        for (ObjectId id : due)
            if (Object* o = ObjectTable::Lookup(id)) DestroyNow(o);
    }
}

void Engine::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        // Tree walks here use an object's transform without a null check, so it has to live as
        // long as the object.
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying the transform is not permitted; destroy the object");
            return;
        }
        DestroyComponent(c);
    }
}

void Engine::DestroyComponent(Component* c) {
    auto& st = c->engineState();
    if (st.destroyed) return;
    if (st.live) {
        ComponentLeftLive(c);
        c->OnDisable();
    }
    // Set before OnDestroy, so destroying the same component again from inside that call returns
    // early.
    st.destroyed = true;
    if (st.awoken) c->OnDestroy();
    if (GameObject* go = c->gameObject()) go->RemoveComponentNow(c);
}

void Engine::DestroyTree(GameObject* go) {
    if (go->activeInHierarchy()) go->DeactivateForDestroy();
    // Collect the subtree, parents first.
    std::vector<Ref<GameObject>> tree{Ref<GameObject>(go)};
    for (size_t i = 0; i < tree.size(); ++i)
        if (GameObject* g = tree[i].get())
            for (Transform* t : g->transform()->children())
                tree.emplace_back(t->gameObject());
    // OnDestroy runs for the whole tree before anything is freed, so a handler can still reach its
    // parents and children.
    for (auto& r : tree) {
        GameObject* g = r.get();
        if (!g) continue;
        g->MarkPendingDestroy();
        for (size_t i = 0; i < g->components().size(); ++i) {
            Component* c = g->components()[i].get();
            auto& st = c->engineState();
            if (st.destroyed) continue;
            st.destroyed = true;
            if (st.awoken) c->OnDestroy();
        }
    }
    // A handler may itself have destroyed this tree, in which case nothing is left to detach.
    GameObject* alive = Ref<GameObject>(go).get();
    if (!alive) return;
    if (Transform* p = go->transform()->parent())
        p->DetachChild(go->transform());
    else
        RemoveRoot(go);
    for (auto& r : tree) {
        GameObject* g = r.get();
        if (!g) continue;
        RemoveRoot(g);
        objects_.erase(g->id().index);  // frees components; their ids read as null from now on
    }
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(int sceneIndex) { pendingScene_ = sceneIndex; }

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int sceneIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex_ = sceneIndex;
    asyncLoads_.push_back(op);
    return op;
}

void Engine::ProcessSceneLoads() {
    for (size_t i = 0; i < asyncLoads_.size();) {
        auto op = asyncLoads_[i];
        ++op->framesWaited_;
        op->progress_ = 0.9f;
        // A load waits for its second pass even when activation is allowed: the first only shows
        // progress 0.9.
        if (op->allowSceneActivation && op->framesWaited_ >= 2) {
            // Taken out before loading, since the scene builder may queue further loads. The next
            // entry moves into place i, so i stays put.
            asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
            LoadSceneNow(op->sceneIndex_);
            op->progress_ = 1.0f;
            op->done_ = true;
            continue;
        }
        ++i;
    }
    if (pendingScene_ >= 0) {
        const int s = pendingScene_;
        // Cleared first, so a LoadScene call made by the builder is kept for the next pass. Of
        // several calls in one frame, the last wins.
        pendingScene_ = -1;
        LoadSceneNow(s);
    }
}

void Engine::LoadSceneNow(int sceneIndex) {
    std::vector<Ref<GameObject>> old;
    for (GameObject* r : Roots())
        if (!r->dontDestroyOnLoad()) old.emplace_back(r);
    // The old roots go at once, with their children, before the builder runs. Refs are needed
    // because one tree's OnDestroy may destroy another root.
    for (auto& r : old)
        if (GameObject* g = r.get()) DestroyTree(g);
    activeScene_ = sceneIndex;
    if (sceneBuilder_)
        sceneBuilder_(sceneIndex);
    else
        Debug::LogError(fmt::format("No scene builder: scene {} stays empty", sceneIndex));
}

// ---------------------------------------------------------------- reset

void Engine::Reset() {
    std::vector<Ref<GameObject>> all;
    // Goes through all objects, not Roots(), because AddRoot leaves assets out of the root list.
    for (auto& [k, go] : objects_) {
        (void)k;
        if (!go->transform()->parent()) all.emplace_back(go.get());
    }
    for (auto& r : all)
        if (GameObject* g = r.get()) DestroyTree(g);
    // Objects that OnDestroy handlers created during the loop above are freed here without
    // callbacks of their own.
    objects_.clear();
    roots_.clear();
    rootHoles_ = 0;
    for (auto& l : lists_)
        l.clear();
    for (bool& d : dirty_)
        d = false;
    pendingStart_.clear();
    pendingDestroy_.clear();
    asyncLoads_.clear();
    pendingScene_ = -1;
    activeScene_ = 0;
    fixedAccumulator_ = 0;
    TimeState::Get() = TimeState{};
}

void OnReset(std::function<void()> fn) { ResetFns().push_back(std::move(fn)); }

void ResetAll() {
    // Objects go first, so their OnDestroy handlers run before the registered state is put back.
    Engine::Get().Reset();
    auto& fns = ResetFns();
    for (auto it = fns.rbegin(); it != fns.rend(); ++it)
        (*it)();
    Random::InitState(12345u);
    Clock::Reset();
    Application::Reset();
    Screen::Reset();
    Log::Reset();
    recycler::Purge();  // last: the resets above gave back what they held
}

}  // namespace engine
