#pragma once
// The process-wide publish/subscribe bus. Static only: no instance, no start-up, no shutdown.
//
// Listeners are EventMgr::Act<Args...> values (at most four argument types; Act<> takes none),
// bound to a member function of an object or to a free / static function. Class template
// argument deduction picks the signature from the function:
//
//     EventMgr::AddListener(EventType::RefreshDiamond, EventMgr::Act(this, &ShopPanel::OnRefresh));
//     EventMgr::AddListener(EventType::RewardVideoState, EventMgr::Act(this, &Popup::OnVideo));
//     ...
//     EventMgr::RemoveListener(EventType::RefreshDiamond, EventMgr::Act(this,
//     &ShopPanel::OnRefresh));
//
// Two Acts are the same listener when they bind the same function to the same object, so building
// the Act again in OnDestroy takes back exactly what Awake added. An Act bound to an engine object
// (a component) also remembers the object's id: should the object be destroyed while still
// subscribed, the listener is skipped instead of being called through a dangling pointer.
//
// Every list is replaced, never edited in place, and a dispatch walks the list that was stored
// when it began: listeners added or removed during a dispatch take effect from the next one.
// Dispatching copies one shared pointer and allocates nothing.
//
// A listener that throws: the exception's text is written to the error log and the dispatch goes
// on with the next listener. Misuse is logged as an error and otherwise ignored.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/framework/EventType.h"

namespace Quorl_Framework {

class EventMgr {
  public:
    template <class... Args>
    class Act {
        static_assert(sizeof...(Args) <= 4, "bus listeners take at most four arguments");

      public:
        // The method may be declared in a base of the target's class.
        template <class C, class B>
        requires std::is_base_of_v<B, C> Act(C* target, void (B::*method)(Args...)) {
            BindMember<B>(target, static_cast<B*>(target), method);
        }
        template <class C, class B>
        requires std::is_base_of_v<B, C> Act(const C* target, void (B::*method)(Args...) const) {
            BindMember<const B>(target, static_cast<const B*>(target), method);
        }
        Act(void (*function)(Args...)) {
            static_assert(sizeof(function) <= sizeof(method_));
            std::memcpy(method_, &function, sizeof(function));
            call_ = &CallFree;
        }

        // Calls the listener; a listener whose object is gone (or was never given) does nothing.
        void operator()(Args... args) const {
            if (member_ && !TargetAlive()) return;
            call_(target_, method_, std::forward<Args>(args)...);
        }

        bool operator==(const Act& o) const {
            return call_ == o.call_ && target_ == o.target_ && id_ == o.id_ &&
                   std::memcmp(method_, o.method_, sizeof(method_)) == 0;
        }

      private:
        using Thunk = void (*)(void* target, const unsigned char* method, Args... args);

        template <class B, class C, class M>
        void BindMember(const C* object, B* target, M method) {
            static_assert(sizeof(M) <= sizeof(method_), "unexpected member pointer size");
            std::memcpy(method_, &method, sizeof(M));
            target_ = const_cast<void*>(static_cast<const void*>(target));
            if constexpr (std::is_base_of_v<engine::Object, C>)
                if (object) id_ = static_cast<const engine::Object*>(object)->id();
            member_ = true;
            call_ = &CallMember<B, M>;
        }

        bool TargetAlive() const {
            return target_ && (!id_ || engine::ObjectTable::Lookup(id_) != nullptr);
        }

        template <class C, class M>
        static void CallMember(void* target, const unsigned char* stored, Args... args) {
            M method;
            std::memcpy(&method, stored, sizeof(M));
            (static_cast<C*>(target)->*method)(std::forward<Args>(args)...);
        }
        static void CallFree(void*, const unsigned char* stored, Args... args) {
            void (*function)(Args...);
            std::memcpy(&function, stored, sizeof(function));
            function(std::forward<Args>(args)...);
        }

        void* target_ = nullptr;
        engine::ObjectId id_{};
        alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
        Thunk call_ = nullptr;
        bool member_ = false;
    };

    template <class... Args>
    static void AddListener(EventType type, Act<Args...> act) {
        ListPtr& entry = MakeEntry(type);
        if (entry && !(entry->signature == typeid(Act<Args...>))) {
            LogAddMismatch(type, entry->SignatureName(), SignatureName<Args...>());
            return;
        }
        auto next = std::make_shared<List<Args...>>();
        if (entry) {
            const auto& old = static_cast<const List<Args...>&>(*entry).listeners;
            next->listeners.reserve(old.size() + 1);
            next->listeners.assign(old.begin(), old.end());
        }
        next->listeners.push_back(std::move(act));
        entry = std::move(next);
    }

    // Takes back the last occurrence of the listener; one that was never added changes nothing.
    template <class... Args>
    static void RemoveListener(EventType type, Act<Args...> listenerBeingRemoved) {
        ListPtr* entry = FindEntry(type);
        if (!entry) {
            LogUnknownEvent(type);
            return;
        }
        if (!*entry) {
            LogEmptyList(type);
            return;
        }
        if (!((*entry)->signature == typeid(Act<Args...>))) {
            LogRemoveMismatch(type, (*entry)->SignatureName(), SignatureName<Args...>());
            return;
        }
        const auto& old = static_cast<const List<Args...>&>(**entry).listeners;
        const auto found = std::find(old.rbegin(), old.rend(), listenerBeingRemoved);
        if (found == old.rend()) return;
        if (old.size() == 1) {
            EraseEntry(type);
            return;
        }
        const size_t skip = old.size() - 1 - static_cast<size_t>(found - old.rbegin());
        auto next = std::make_shared<List<Args...>>();
        next->listeners.reserve(old.size() - 1);
        for (size_t i = 0; i < old.size(); ++i)
            if (i != skip) next->listeners.push_back(old[i]);
        *entry = std::move(next);
    }

    static void RemoveAllListener(EventType type);

    template <class... Args>
    static void Dispatch(EventType type, Args... params) {
        static_assert(sizeof...(Args) <= 4, "bus events carry at most four arguments");
        const ListPtr* entry = FindEntry(type);
        if (!entry) return;
        const ListPtr list = *entry;  // the walked list outlives any change a listener makes
        if (!list || !(list->signature == typeid(Act<Args...>))) {
            LogNoSuchEvent(type);
            return;
        }
        for (const auto& act : static_cast<const List<Args...>&>(*list).listeners) {
            try {
                act(params...);
            } catch (const std::exception& e) {
                LogListenerFailure(type, e.what());
            } catch (...) {
                LogListenerFailure(type, nullptr);
            }
        }
    }

    // The name a signature has in the bus's messages: "Act", "Act<bool>", "Act<int, float>".
    template <class... Args>
    static std::string SignatureName() {
        if constexpr (sizeof...(Args) == 0) {
            return "Act";
        } else {
            return JoinSignature({ArgName<Args>()...});
        }
    }

  private:
    struct ListBase {
        explicit ListBase(const std::type_info& sig) : signature(sig) {}
        virtual ~ListBase() = default;
        virtual std::string SignatureName() const = 0;
        const std::type_info& signature;
    };
    template <class... Args>
    struct List final : ListBase {
        List() : ListBase(typeid(Act<Args...>)) {}
        std::string SignatureName() const override { return EventMgr::SignatureName<Args...>(); }
        std::vector<Act<Args...>> listeners;
    };
    using ListPtr = std::shared_ptr<const ListBase>;
    using MessageTable = std::unordered_map<int32_t, ListPtr>;
    static MessageTable& messageTable();

    template <class T>
    static std::string ArgName() {
        using NoRef = std::remove_reference_t<T>;
        const unsigned quals = (std::is_const_v<NoRef> ? kConst : 0u) |
                               (std::is_volatile_v<NoRef> ? kVolatile : 0u) |
                               (std::is_lvalue_reference_v<T> ? kLvalueRef : 0u) |
                               (std::is_rvalue_reference_v<T> ? kRvalueRef : 0u);
        return ArgTypeName(typeid(std::remove_cvref_t<T>), quals);
    }
    static constexpr unsigned kConst = 1, kVolatile = 2, kLvalueRef = 4, kRvalueRef = 8;
    static std::string ArgTypeName(const std::type_info& type, unsigned quals);
    static std::string JoinSignature(const std::vector<std::string>& argNames);

    static ListPtr* FindEntry(EventType type);
    static ListPtr& MakeEntry(EventType type);
    static void EraseEntry(EventType type);

    static void LogAddMismatch(EventType type, const std::string& current,
                               const std::string& added);
    static void LogRemoveMismatch(EventType type, const std::string& current,
                                  const std::string& removed);
    static void LogUnknownEvent(EventType type);
    static void LogEmptyList(EventType type);
    static void LogNoSuchEvent(EventType type);
    static void LogListenerFailure(EventType type, const char* what);
};

}  // namespace Quorl_Framework
