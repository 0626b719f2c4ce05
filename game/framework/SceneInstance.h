#pragma once
// The one instance of a scene component (the battle manager, the chest buffs, the unlock
// notice, the language manager, Singleton<T>): a weak reference that reads null once the
// component is destroyed and is cleared by every engine reset.
//
// A component claims the slot in Awake and releases it in OnDestroy; releasing is a no-op for a
// component that does not hold it, so a copy or a refused second one never clears the first.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace Quorl_Framework {

template <class T>
class SceneInstance {
  public:
    static T* Get() { return Slot().get(); }

    // The newest one wins: `component` replaces whatever held the slot.
    static void Take(T* component) { Slot() = engine::Ref<T>(component); }
    // The first one wins: false (and nothing changes) while another live one holds the slot.
    static bool TakeIfFree(T* component) {
        if (Slot() && Slot().get() != component) return false;
        Slot() = engine::Ref<T>(component);
        return true;
    }
    static void Release(const T* component) {
        if (Slot().get() == component) Slot().Reset();
    }

  private:
    struct State {
        engine::Ref<T> instance;
    };
    static engine::Ref<T>& Slot() { return engine::StateResetWithEngine<State>().instance; }
};

}  // namespace Quorl_Framework
