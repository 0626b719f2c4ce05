#pragma once
// A list of listeners invoked together: button clicks, toggle and text changes, touch presses.
//
// Listeners added by code get an id (RemoveListener(id)); RemoveAllListeners removes every
// listener added by code but keeps the persistent calls set in scene data. A copy of an event
// (Instantiate) carries only the persistent calls: listeners added by code belong to the
// original. Invoke is safe when a listener adds or removes listeners, or destroys the event's
// owner: listeners added during an Invoke are first called by the next one.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// A call described in scene data: a registered method of a component (or "GameObject"), with
// a fixed argument, or the event's own argument when `dynamic`.
struct PersistentCall {
    Ref<Object> target;
    std::string targetType;  // registered component type name, or "GameObject"
    std::string method;
    Json argument;  // null when the method takes none
    bool dynamic = false;
};

namespace detail {
void InvokePersistent(const PersistentCall& call, const Json& eventArgument);

template <class T>
Json ToEventArgument(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_arithmetic_v<D> || std::is_same_v<D, std::string>)
        return Json(v);
    else
        return Json();
}
template <class... Args>
Json FirstArgument(const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return Json();
    } else {
        return [](const auto& first, const auto&...) { return ToEventArgument(first); }(args...);
    }
}
}  // namespace detail

template <class... Args>
class Event {
  public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& o) : persistent_(o.persistent_) {}
    Event& operator=(const Event& o) {
        if (this != &o) {
            persistent_ = o.persistent_;
            state_.reset();  // an Invoke in progress keeps its own hold on the old listeners
        }
        return *this;
    }

    int AddListener(Fn fn) { return Add(std::move(fn), Ref<Object>(), false); }
    // The listener is dropped once `owner` is destroyed (a panel that listens to a button).
    int AddListener(Ref<Object> owner, Fn fn) { return Add(std::move(fn), owner, true); }

    // Returns whether a listener with this id was removed.
    bool RemoveListener(int id) {
        if (!state_) return false;
        for (auto& l : state_->listeners) {
            if (l->id == id && !l->removed) {
                l->removed = true;
                Compact(*state_);
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        if (!state_) return;
        for (auto& l : state_->listeners)
            l->removed = true;
        Compact(*state_);
    }

    // Listeners added by code that are still live.
    int listenerCount() const {
        if (!state_) return 0;
        int n = 0;
        for (const auto& l : state_->listeners)
            if (!l->removed && (!l->hasOwner || l->owner)) ++n;
        return n;
    }

    void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    std::vector<PersistentCall>& persistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }

    // Persistent calls first, then listeners added by code, each in the order added.
    void Invoke(Args... args) {
        if (!persistent_.empty()) {
            const std::vector<PersistentCall> calls = persistent_;
            const Json arg = detail::FirstArgument(args...);
            for (const auto& c : calls)
                detail::InvokePersistent(c, arg);
        }
        // The state is held here so that a listener may destroy the event itself.
        std::shared_ptr<State> st = state_;
        if (!st) return;
        ++st->depth;
        const size_t n = st->listeners.size();
        for (size_t i = 0; i < n; ++i) {
            std::shared_ptr<Listener> l = st->listeners[i];
            if (l->removed) continue;
            if (l->hasOwner && !l->owner) {
                l->removed = true;
                continue;
            }
            l->fn(args...);
        }
        --st->depth;
        Compact(*st);
    }

  private:
    struct Listener {
        int id;
        Fn fn;
        Ref<Object> owner;
        bool hasOwner;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Listener>> listeners;
        int depth = 0;
        int nextId = 1;
    };

    int Add(Fn fn, Ref<Object> owner, bool hasOwner) {
        if (!fn) return 0;
        if (!state_) state_ = std::make_shared<State>();
        const int id = state_->nextId++;
        state_->listeners.push_back(
            std::make_shared<Listener>(Listener{id, std::move(fn), owner, hasOwner}));
        return id;
    }
    static void Compact(State& st) {
        if (st.depth == 0) std::erase_if(st.listeners, [](const auto& l) { return l->removed; });
    }

    std::shared_ptr<State> state_;
    std::vector<PersistentCall> persistent_;
};

}  // namespace engine
