/*
 * Passes work from other threads to the main thread through one locked queue. Producers append
 * with ExecuteOnMainThread, and the registered instance's Update takes actions out one by one and
 * runs them. Actions queued before Init simply wait until an instance exists.
 */
#include "game/publisher/Loom.h"

#include <deque>
#include <mutex>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Halden::Library {

namespace {

struct LoomState {
    // Recursive: Init creates the instance under the lock, and its Awake takes it again.
    std::recursive_mutex mutex;
    std::deque<std::function<void()>> queue;
    engine::Ref<Loom> instance;
};

LoomState& Queue() {
    static LoomState s;
    static std::once_flag once;
    // The reset hook is registered once, however often Queue is called; it drops waiting actions
    // and forgets the instance, so Init can build a new one.
    std::call_once(once, [] {
        engine::OnReset([] {
            std::lock_guard lock(s.mutex);
            s.queue.clear();
            s.instance = nullptr;
        });
    });
    return s;
}

}  // namespace

void Loom::Init() {
    auto& s = Queue();
    std::lock_guard lock(s.mutex);
    if (s.instance) return;
    engine::GameObject* go = engine::GameObject::Create("Loom");
    engine::DontDestroyOnLoad(go);
    s.instance = go->AddComponent<Loom>();
}

void Loom::ExecuteOnMainThread(std::function<void()> action) {
    if (!action) return;
    auto& s = Queue();
    std::lock_guard lock(s.mutex);
    s.queue.push_back(std::move(action));
}

Loom* Loom::Instance() {
    auto& s = Queue();
    std::lock_guard lock(s.mutex);
    return s.instance.get();
}

size_t Loom::pending() {
    auto& s = Queue();
    std::lock_guard lock(s.mutex);
    return s.queue.size();
}

void Loom::Awake() {
    // A Loom added by hand (a scene, a copy) becomes the instance only when there is none.
    auto& s = Queue();
    std::lock_guard lock(s.mutex);
    if (!s.instance) s.instance = this;
}

void Loom::Update() {
    auto& s = Queue();
    // A surplus Loom must not drain the queue as well.
    if (Instance() != this) return;
    // Runs until the queue is empty, so an action queued by a running action is run in the same
    // frame. An action that always queues itself again would keep this loop from ending.
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(s.mutex);
            if (s.queue.empty()) return;
            // Taken out under the lock but run after its release, so a slow action does not hold
            // up threads that are adding work.
            action = std::move(s.queue.front());
            s.queue.pop_front();
        }
        action();
    }
}

void Loom::OnDestroy() {
    auto& s = Queue();
    {
        std::lock_guard lock(s.mutex);
        // Only the registered instance clears the reference; destroying a surplus one leaves the
        // working one in place.
        if (s.instance.get() == this) s.instance = nullptr;
    }
    engine::Destroy(gameObject());
}

}  // namespace Halden::Library
