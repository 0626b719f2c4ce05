#pragma once
// The enabled components of one type, in the order they were enabled (cameras, lights...).
// A component adds itself in OnEnable and removes itself in OnDisable; entries of destroyed
// components read as null and are dropped on the next removal. Emptied by engine resets.
#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class EnabledInstances {
  public:
    static std::vector<Ref<T>>& List() {
        static std::vector<Ref<T>> list;
        static bool once = [] {
            OnReset([] { list.clear(); });
            return true;
        }();
        (void)once;
        return list;
    }
    static void Add(T* t) { List().emplace_back(t); }
    static void Remove(const T* t) {
        std::erase_if(List(), [t](const Ref<T>& r) { return r.get() == t || !r; });
    }
};

}  // namespace engine
