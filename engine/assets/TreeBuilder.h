#pragma once
// Builds the object trees of one scene or prefab file: nodes, components and their fields,
// prefab instances with overrides, and references by path resolved once every object exists.
// Faults throw LoadError with the file and the object path; the caller destroys what was built.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class TreeBuilder {
  public:
    // `display` names the file in messages ("assets/scenes/1.json").
    explicit TreeBuilder(std::string display);
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    // Builds one top-level node of the file (no parent) with its subtree. `index` is its place
    // in the file, for messages about nodes without a name.
    GameObject* BuildTop(const Json& node, size_t index);
    // Resolves the references read so far; call once every top-level node is built.
    void ResolveReferences();
    // Destroys everything built so far (after a fault).
    void DestroyAll();

    std::vector<GameObject*> tops() const;
    const std::string& display() const { return ctx_.file; }
    // Told of each top-level object as soon as it exists (a prefab that names itself in a field
    // needs its root before the file is finished).
    std::function<void(GameObject*)> onTop;

  private:
    GameObject* BuildNode(const Json& node, Transform* parent, const std::string& parentPath,
                          size_t index);
    GameObject* BuildPlainNode(const Json& node, Transform* parent, const std::string& path);
    GameObject* BuildInstance(const Json& node, Transform* parent, const std::string& parentPath,
                              size_t index);
    std::string ReadName(const Json& node, const std::string& placePath);
    std::unique_ptr<Transform> MakeTransform(const Json& node, const std::string& path);
    void NoteTop(GameObject* go, Transform* parent);

    void ApplySettings(GameObject* go, const Json& change, const std::string& path);
    void ApplyTransform(Transform* t, const Json& change, const std::string& path);
    void ApplyRect(Transform* t, const Json& change, const std::string& path);
    void AddComponents(GameObject* go, const Json& list, const std::string& path);
    void AddChildren(GameObject* go, const Json& list, const std::string& path);
    void ApplyOverrides(GameObject* root, const Json& node, const std::string& path);
    void OverrideComponents(GameObject* go, const Json& change, const std::string& path);

    void SetComponentKey(Component& c, const TypeInfo& info, const std::string& key,
                         const Json& value, const std::string& path);
    void SetField(Component& c, const TypeInfo& info, const std::string& key, const Json& value,
                  const std::string& path);
    template <class T>
    T ReadValue(const Json& value, const std::string& key, const std::string& path);
    void CheckKeys(const Json& node, std::initializer_list<const char*> allowed,
                   const std::string& path);
    [[noreturn]] void Fail(const std::string& path, const std::string& what);
    FieldContext& At(const std::string& path, const std::string& component = {},
                     const std::string& field = {});

    FieldContext ctx_;
    std::vector<Ref<GameObject>> tops_;
};

}  // namespace engine
