#pragma once
// Base of scene-wide single components: `class PromoButton : public Singleton<PromoButton>`.
// The first one created (Awake) becomes `Instance`; a second one logs an error and stays alive
// but unregistered. Instance reads null once its component is destroyed.
//
// A derived component that overrides Awake or OnDestroy calls Singleton<T>::Awake() /
// Singleton<T>::OnDestroy() first.
#include <typeinfo>

#include "engine/core/Component.h"
#include "game/framework/SceneInstance.h"

namespace GameCenter::Util {

namespace detail {
void LogSecondInstance(const std::type_info& type);

// Reads the scene's instance of T as a reference does (`Instance.get()`, `if (Instance)`).
template <class T>
struct InstanceReader {
    T* get() const { return Quorl_Framework::SceneInstance<T>::Get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};
}  // namespace detail

template <class T>
class Singleton : public engine::ComponentOf<T> {
  public:
    inline static const detail::InstanceReader<T> Instance{};

    void Awake() override {
        if (!Quorl_Framework::SceneInstance<T>::TakeIfFree(static_cast<T*>(this)))
            detail::LogSecondInstance(typeid(T));
    }

    void OnDestroy() override { Quorl_Framework::SceneInstance<T>::Release(static_cast<T*>(this)); }
};

}  // namespace GameCenter::Util
