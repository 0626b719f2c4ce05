#pragma once
// Base of scene-wide single components: `class PromoButton : public Singleton<PromoButton>`.
// The first one created (Awake) becomes `Instance`; a second one logs an error and stays alive
// but unregistered. Instance reads null once its component is destroyed.
//
// A derived component that overrides Awake or OnDestroy calls Singleton<T>::Awake() /
// Singleton<T>::OnDestroy() first.
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace GameCenter::Util {

namespace detail {
void LogSecondInstance(const std::type_info& type);
}

template <class T>
class Singleton : public engine::ComponentOf<T> {
  public:
    inline static engine::Ref<T> Instance;

    void Awake() override {
        static const bool resetRegistered = (engine::OnReset([] { Instance.Reset(); }), true);
        (void)resetRegistered;
        if (Instance) {
            detail::LogSecondInstance(typeid(T));
            return;
        }
        Instance = engine::Ref<T>(static_cast<T*>(this));
    }

    void OnDestroy() override {
        if (Instance.get() == static_cast<T*>(this)) Instance.Reset();
    }
};

}  // namespace GameCenter::Util
