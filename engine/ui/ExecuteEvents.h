#pragma once
// Delivering one pointer event to the handler components of an object.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ScratchList.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class ExecuteEvents {
  public:
    // Calls `fn` on every enabled component of `go` that implements H; returns how many.
    template <class H>
    static int Execute(GameObject* go, void (H::*fn)(PointerEventData&), PointerEventData& data) {
        if (!go || !go->activeInHierarchy()) return 0;
        // Handlers may add or destroy components: take handles first, re-check each.
        ScratchList<Ref<Component>> scratch;
        auto& targets = scratch.get();
        for (const auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
        int n = 0;
        for (const auto& r : targets) {
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            (dynamic_cast<H*>(c)->*fn)(data);
            ++n;
        }
        return n;
    }

    template <class H>
    static bool CanHandle(const GameObject* go) {
        for (const auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }

    // The nearest object at or above `go` with an enabled H handler.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Delivers to the nearest handler at or above `go`; returns it (null if the handler
    // destroyed it).
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* go, void (H::*fn)(PointerEventData&),
                                        PointerEventData& data) {
        const Ref<GameObject> h(GetEventHandler<H>(go));
        if (h) Execute<H>(h.get(), fn, data);
        return h.get();
    }
};

}  // namespace engine
