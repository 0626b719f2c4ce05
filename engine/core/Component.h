#pragma once
// Components: the behaviour attached to game objects, driven by the engine's per-frame calls.
//
// Entry points and their contracts (all on the main thread):
//   Awake        once, when the object is first active in the hierarchy (at creation if it is
//                created active; on first activation otherwise). Runs even if the component is
//                disabled. May create, activate or destroy objects.
//   OnEnable     each time the component becomes enabled on an object active in the hierarchy,
//                right after Awake the first time.
//   Start        once, before the component's first FixedUpdate or Update (the frame after it was
//                enabled when that happened during an Update).
//   FixedUpdate  every fixed step (0.02 s of scaled time, accumulated); Time::deltaTime() is the
//                fixed step inside it.
//   Update       once a frame.           LateUpdate  once a frame after routines and tweens.
//   OnGUI        once per interface pass, after rendering.
//   OnDisable    when the component stops being enabled-and-active (its object or a parent was
//                deactivated, it was disabled, or it is being destroyed).
//   OnDestroy    once, when the object or component is finally destroyed (end of frame), if Awake
//                ran.
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit: relayed application notices,
//                sent to components that are enabled and active.
//   OnTriggerEnter: a trigger collider of this object and one of another started touching.
// Inactive objects get no per-frame calls. Overrides of Update, LateUpdate, FixedUpdate and OnGUI
// must be public so the engine can tell which components need them.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Routine;
class RoutineHandle;

// The identity of a component class for lookups: one constant node per class, linked to the node
// of the class it extends, so "is this component a T" is a short walk of pointer compares.
struct ComponentType {
    const ComponentType* base = nullptr;
};

enum CallbackFlags : unsigned {
    kCbUpdate = 1u << 0,
    kCbLateUpdate = 1u << 1,
    kCbFixedUpdate = 1u << 2,
    kCbOnGUI = 1u << 3,
};

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;

    // Behaviours can be switched off; OnEnable / OnDisable follow.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Timed routines (see engine/routine). They stop when this component's object is destroyed or
    // deactivated, or when stopped by handle or by name.
    RoutineHandle StartCoroutine(Routine routine);
    RoutineHandle StartCoroutine(const std::string& name, Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider*) {}

    // A copy of this component (field values included), for Instantiate.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // The registered type name, or the C++ type name when unregistered.
    virtual const char* TypeName() const = 0;
    unsigned callbackFlags() const { return callbackFlags_; }

    // Identity of the class `Component` itself; every typed class below has its own.
    static constexpr ComponentType kType{};
    // Whether this component's class is `type`'s class or extends it.
    bool IsA(const ComponentType* type) const {
        for (const ComponentType* t = type_; t; t = t->base)
            if (t == type) return true;
        return false;
    }

    // Engine bookkeeping; not for game code.
    struct State {
        bool awoken = false;
        bool started = false;
        bool live = false;  // OnEnable ran and OnDisable has not
        bool destroyed = false;
        int listIndex[4] = {-1, -1, -1, -1};
    };
    State& engineState() { return state_; }
    void AttachTo(GameObject* owner) { owner_ = owner; }

  protected:
    unsigned callbackFlags_ = 0;
    const ComponentType* type_ = &kType;  // set by each TypedComponent constructor in turn

  private:
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    State state_;
};

template <class D>
constexpr unsigned DetectCallbacks() {
    unsigned f = 0;
    if constexpr (!std::is_same_v<decltype(&D::Update), void (Component::*)()>) f |= kCbUpdate;
    if constexpr (!std::is_same_v<decltype(&D::LateUpdate), void (Component::*)()>)
        f |= kCbLateUpdate;
    if constexpr (!std::is_same_v<decltype(&D::FixedUpdate), void (Component::*)()>)
        f |= kCbFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&D::OnGUI), void (Component::*)()>) f |= kCbOnGUI;
    return f;
}

const char* RegisteredTypeName(const std::type_info& type);
void LogUncopyable(const char* typeName);

// Gives a component class its own identity for GetComponent<T> and its kin. Abstract bases use it
// directly (`class Collider : public TypedComponent<Collider>`); concrete ones get it through
// ComponentOf. The most derived constructor runs last, so a component ends up with its own class.
template <class D, class Base = Component>
class TypedComponent : public Base {
  public:
    using TypeOwner = D;
    static constexpr ComponentType kType{&Base::kType};

  protected:
    TypedComponent() { this->type_ = &kType; }
    TypedComponent(const TypedComponent& o) : Base(o) { this->type_ = &kType; }
};

// Whether T has an identity of its own (else lookups fall back to a dynamic cast: interfaces).
template <class T>
concept HasComponentType = requires {
    typename T::TypeOwner;
}
&&std::is_same_v<typename T::TypeOwner, std::remove_cv_t<T>>;

// `c` as a T, or null (also for a null `c`).
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (HasComponentType<T>)
        return c && c->IsA(&T::kType) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<T>(const_cast<Component*>(c));
}

// Base of every concrete component: `class Tower : public ComponentOf<Tower>`; a component that
// extends another concrete one names it: `class BossTower : public ComponentOf<BossTower, Tower>`.
template <class D, class Base = Component>
class ComponentOf : public TypedComponent<D, Base> {
  public:
    ComponentOf() { this->callbackFlags_ = DetectCallbacks<D>(); }
    ComponentOf(const ComponentOf& o) : TypedComponent<D, Base>(o) {
        this->callbackFlags_ = DetectCallbacks<D>();
    }

    std::unique_ptr<Component> Clone() const override {
        if constexpr (std::is_copy_constructible_v<D>) {
            return std::make_unique<D>(static_cast<const D&>(*this));
        } else {
            LogUncopyable(TypeName());
            return std::make_unique<D>();
        }
    }
    const char* TypeName() const override { return RegisteredTypeName(typeid(D)); }
};

}  // namespace engine
