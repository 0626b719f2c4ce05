#pragma once
// Methods that scene data may name in an event's persistent calls ("onClick": the controller's
// "onSetBtn"). The module that owns a component registers the methods its scenes bind:
//   PersistentCalls::Register<UiController>("UiController", "onSetBtn",
//       [](UiController& c, const Json&) { c.onSetBtn(); });
// "GameObject" / "SetActive" is built in.
//
// In a scene file an event is a list of calls:
//   "onClick": [{"target": "Panel/setBtn", "type": "UiController", "method": "onSetBtn"},
//               {"target": "Panel/tip", "type": "GameObject", "method": "SetActive", "arg": false}]
// "target" is a path inside the file; "arg" a fixed argument; "dynamic": true passes the
// event's own argument (a toggle's state, a field's text) instead.
#include <functional>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Event.h"

namespace engine {

class PersistentCalls {
  public:
    using Invoker = std::function<void(Object& target, const Json& argument)>;

    static void RegisterInvoker(const std::string& type, const std::string& method, Invoker fn);
    template <class T>
    static void Register(const std::string& type, const std::string& method,
                         std::function<void(T&, const Json&)> fn) {
        RegisterInvoker(type, method, [fn = std::move(fn)](Object& o, const Json& a) {
            if (auto* t = dynamic_cast<T*>(&o)) fn(*t, a);
        });
    }
    static const Invoker* Find(const std::string& type, const std::string& method);

    // Reads one call from scene data; the target is resolved once the whole tree exists.
    static void ReadCall(const Json& j, PersistentCall& call, FieldContext& ctx);
};

template <class... Args>
struct FieldCodec<Event<Args...>> {
    static void Read(const Json& j, Event<Args...>& ev, FieldContext& ctx) {
        if (j.is_null()) return;
        if (!j.is_array()) ctx.Fail("expected a list of calls");
        ev.persistentCalls().clear();
        ev.persistentCalls().resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            PersistentCalls::ReadCall(j[i], ev.persistentCalls()[i], ctx);
    }
};

template <class... Args>
struct RefRemapper<Event<Args...>> {
    static constexpr bool kHasRefs = true;
    static void Remap(Event<Args...>& ev, const RemapTable& t) {
        for (auto& c : ev.persistentCalls())
            RefRemapper<Ref<Object>>::Remap(c.target, t);
    }
};

}  // namespace engine
