#pragma once
// A named object in a scene: a transform, children in order, components, an active flag.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject : public Object {
  public:
    // Creates an active object under `parent` (a root of the active scene when null). The
    // transform type may be a Transform subclass (the interface's RectTransform).
    template <class TransformT = Transform>
    static GameObject* Create(std::string name, Transform* parent = nullptr, bool active = true) {
        return CreateWith(std::move(name), parent, std::make_unique<TransformT>(), active);
    }
    static GameObject* CreateWith(std::string name, Transform* parent,
                                  std::unique_ptr<Transform> transform, bool active);

    // Scene-wide: the first active object with this name, or a path "/root/child" from a root.
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    Transform* transform() const { return transform_; }
    template <class T>
    T* transformAs() const {
        return ComponentAs<T>(transform_);
    }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Counts the times this object left the active hierarchy; routines started before a
    // deactivation compare it to know they were stopped.
    uint32_t deactivations() const { return deactivations_; }

    // Adds a component; on an active object Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponentInstance(std::move(c));
        return raw;
    }
    Component* AddComponentInstance(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (T* t = ComponentAs<T>(c.get()); t && !c->engineState().destroyed) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (T* t = ComponentAs<T>(c.get()); t && !c->engineState().destroyed) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Scene bookkeeping.
    int sceneIndex() const { return sceneIndex_; }
    bool dontDestroyOnLoad() const { return sceneIndex_ < 0; }
    bool pendingDestroy() const { return pendingDestroy_; }

    // Prefab contents and other templates: never active, in no scene, untouched by scene loads.
    bool isAsset() const { return isAsset_; }

    // Engine use.
    void RefreshActiveInHierarchy();
    void DeactivateForDestroy() { PropagateActivation(false); }
    void MarkAsset() { isAsset_ = true; }
    void SetSceneIndex(int index) { sceneIndex_ = index; }
    void MarkPendingDestroy() { pendingDestroy_ = true; }
    int rootSlot() const { return rootSlot_; }  // -1 when not a root of the scene
    void setRootSlot(int slot) { rootSlot_ = slot; }
    void RemoveComponentNow(Component* c);
    std::vector<std::unique_ptr<Component>>& mutableComponents() { return components_; }

  private:
    GameObject() = default;
    void PropagateActivation(bool active);
    bool ShouldBeActive() const;
    void MarkActive(std::vector<Ref<GameObject>>& marked);
    static void WakeMarked(const std::vector<Ref<GameObject>>& marked);
    static void ActivateBatch(const std::vector<Ref<GameObject>>& noted);
    friend class ActivationBatch;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool isAsset_ = false;
    uint32_t deactivations_ = 0;
    int sceneIndex_ = 0;
    int rootSlot_ = -1;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_->children())
        if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || activeInHierarchy_)
        for (T* t : GetComponents<T>())
            out.push_back(t);
    for (Transform* c : transform_->children())
        for (T* t : c->gameObject()->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_ ? owner_->GetComponentInParent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

// Copies a live object or a prefab with its components, field values and children; references
// inside the copy are remapped to the copies. A copy of an inactive original is inactive.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* originalComponent, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(originalComponent->gameObject(), parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}

// Deferred to the end of the frame, or after `delaySeconds` of scaled time.
void Destroy(Object* obj, float delaySeconds = 0.0f);
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(GameObject* obj);

// While one lives, objects created are prefab contents (assets): never active, in no scene.
class AssetScope {
  public:
    AssetScope();
    ~AssetScope();
    AssetScope(const AssetScope&) = delete;
    AssetScope& operator=(const AssetScope&) = delete;
    static bool active();
};

// While one lives, objects created or re-parented are not activated; when the outermost ends,
// each is activated as its place in the hierarchy says (Awake sees the whole new tree).
class ActivationBatch {
  public:
    ActivationBatch();
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;
    static bool active();
    static void Note(GameObject* go);
};

}  // namespace engine
