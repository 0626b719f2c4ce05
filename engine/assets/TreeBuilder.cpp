/*
 * Builds object trees from JSON nodes and reports faults with their place in the file. BuildTop
 * enters BuildNode, which chooses BuildPlainNode or BuildInstance; both add components and then
 * children, and the children come back to BuildNode. Field reads share one ctx_, which At points
 * at the current object, component and field. References may wait in ctx_.deferred, so
 * ResolveReferences has to run after the last BuildTop. When something throws, the caller runs
 * DestroyAll, which works from the recorded top-level objects.
 */
#include "engine/assets/TreeBuilder.h"

#include "engine/assets/ObjectPaths.h"
#include "engine/assets/PrefabLibrary.h"

namespace engine {

namespace {

std::string ChildPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// Unnamed nodes are shown by their place ("Canvas/#2") in messages.
std::string PlaceLabel(size_t index) { return "#" + std::to_string(index); }

bool IsTransformKey(const std::string& key) {
    return key == "position" || key == "rotation" || key == "scale";
}

// Override paths are relative to the instance root, "" for the root itself; empty segments
// would let two spellings name one object.
bool WellFormedRelativePath(const std::string& p) {
    if (p.empty()) return true;
    if (p.front() == '/' || p.back() == '/') return false;
    return p.find("//") == std::string::npos;
}

}  // namespace

TreeBuilder::TreeBuilder(std::string display) {
    ctx_.file = std::move(display);
    // Both callbacks capture `this`, so they are valid only while the builder stays alive at the
    // same address. This one searches the builder's own tops, so a prefab's references cannot
    // reach into the scene that uses it.
    ctx_.resolve = [this](const std::string& path, const std::type_info& type) -> Object* {
        return PickOfType(FindByPath(tops(), path), type);
    };
    ctx_.asset = [this](const std::string& kind, const std::string& name) -> std::shared_ptr<void> {
        // Prefabs come from the library, which lets a field name a prefab still being built. The
        // empty deleter keeps the returned handle from destroying the library's tree.
        if (kind == AssetKind<GameObject>::kName)
            return std::shared_ptr<GameObject>(PrefabLibrary::AcquireForField(name, ctx_),
                                               [](GameObject*) {});
        // Asking Resources about a kind nobody loads would log a second message.
        if (kind != AssetKind<TextAsset>::kName && !Resources::HasLoader(kind)) return nullptr;
        // Reached for TextAsset even when no loader is registered, and for other kinds only when
        // one is.
        return Resources::LoadKind(kind, name);
    };
}

// Leaves out top-level objects that have been destroyed since they were recorded.
std::vector<GameObject*> TreeBuilder::tops() const {
    std::vector<GameObject*> out;
    out.reserve(tops_.size());
    for (const auto& t : tops_)
        if (GameObject* g = t.get()) out.push_back(g);
    return out;
}

GameObject* TreeBuilder::BuildTop(const Json& node, size_t index) {
    return BuildNode(node, nullptr, "", index);
}

void TreeBuilder::ResolveReferences() {
    // The queue is taken out before it runs, so a resolver that queues more work cannot invalidate
    // this loop.
    auto work = std::move(ctx_.deferred);
    ctx_.deferred.clear();
    for (auto& fn : work) {
        try {
            fn();
        } catch (const LoadError&) {
            // Already names its place, unlike the exceptions below, which get at least the file
            // name.
            throw;
        } catch (const std::exception& e) {
            throw LoadError(ctx_.file + ": while resolving references: " + e.what());
        }
    }
}

void TreeBuilder::DestroyAll() {
    // The list is emptied first, so a second call finds nothing and tops() does not show objects
    // that are being destroyed.
    auto all = std::move(tops_);
    tops_.clear();
    for (auto& t : all)
        if (GameObject* g = t.get()) DestroyImmediate(g);
}

// Runs as soon as the object exists and before its components are read. A later fault can then
// still be cleaned up by DestroyAll, and onTop tells PrefabLibrary the root in time for fields
// that name the prefab itself.
void TreeBuilder::NoteTop(GameObject* go, Transform* parent) {
    if (parent) return;
    tops_.emplace_back(go);
    if (onTop) onTop(go);
}

// ---------------------------------------------------------------- nodes

GameObject* TreeBuilder::BuildNode(const Json& node, Transform* parent,
                                   const std::string& parentPath, size_t index) {
    // Used until the name is known: the third child of Canvas is "Canvas/#2".
    const std::string placePath = ChildPath(parentPath, PlaceLabel(index));
    if (!node.is_object()) Fail(placePath, "expected an object node {\"name\": ...}");
    // Tested before "name", because an instance may go without one and take the prefab's.
    if (node.contains("prefab")) return BuildInstance(node, parent, parentPath, index);
    if (!node.contains("name")) Fail(placePath, "has no \"name\"");
    return BuildPlainNode(node, parent, ChildPath(parentPath, ReadName(node, placePath)));
}

std::string TreeBuilder::ReadName(const Json& node, const std::string& placePath) {
    const auto name = ReadValue<std::string>(node["name"], "name", placePath);
    // A '/' separates the parts of a path, so a name containing one could not be found by path.
    if (name.empty() || name.find('/') != std::string::npos)
        Fail(placePath, "a name must be non-empty and without '/'");
    return name;
}

GameObject* TreeBuilder::BuildPlainNode(const Json& node, Transform* parent,
                                        const std::string& path) {
    // Unknown keys are refused before the object is created.
    CheckKeys(node,
              {"name", "active", "tag", "layer", "transform", "rect", "components", "children"},
              path);
    const bool active =
        node.contains("active") ? ReadValue<bool>(node["active"], "active", path) : true;
    // The kind of transform has to be settled first, because the object takes it over on creation.
    auto transform = MakeTransform(node, path);
    GameObject* go = GameObject::CreateWith(node["name"].get<std::string>(), parent,
                                            std::move(transform), active);
    NoteTop(go, parent);
    // The transform has its values before component setters run. Children come last, so a
    // component field that names one cannot find it yet; such references wait for
    // ResolveReferences.
    ApplySettings(go, node, path);
    if (node.contains("components")) AddComponents(go, node["components"], path);
    if (node.contains("children")) AddChildren(go, node["children"], path);
    return go;
}

// The presence of "rect" alone decides the type. RectTransform is looked up by name in the
// registry, so its absence is reported as a fault of the node.
std::unique_ptr<Transform> TreeBuilder::MakeTransform(const Json& node, const std::string& path) {
    if (!node.contains("rect")) return std::make_unique<Transform>();
    if (node.contains("transform")) Fail(path, "give either \"transform\" or \"rect\", not both");
    const TypeInfo* info = TypeRegistry::Find("RectTransform");
    if (!info || !info->create) Fail(path, "no component type \"RectTransform\" is registered");
    std::unique_ptr<Component> c = info->create();
    if (!dynamic_cast<Transform*>(c.get()))
        Fail(path, "the registered \"RectTransform\" is not a transform type");
    // The dynamic_cast above proved the type; release hands ownership from the Component pointer
    // to the Transform pointer without a moment of double ownership.
    return std::unique_ptr<Transform>(static_cast<Transform*>(c.release()));
}

GameObject* TreeBuilder::BuildInstance(const Json& node, Transform* parent,
                                       const std::string& parentPath, size_t index) {
    const std::string placePath = ChildPath(parentPath, PlaceLabel(index));
    const std::string name = node.contains("name") ? ReadName(node, placePath) : "";
    // An unnamed instance is known only by its place until the prefab is loaded; afterwards
    // messages use the name it took over.
    const std::string nodePath = name.empty() ? placePath : ChildPath(parentPath, name);
    CheckKeys(node,
              {"prefab", "name", "active", "tag", "layer", "transform", "rect", "overrides",
               "components", "children"},
              nodePath);
    const auto prefab = ReadValue<std::string>(node["prefab"], "prefab", nodePath);
    // Acquire may build a whole file, but does so with a TreeBuilder of its own, so this builder's
    // context is not moved to another object by it.
    GameObject* original = PrefabLibrary::Acquire(prefab, At(nodePath));
    GameObject* go = Instantiate(original, parent);
    NoteTop(go, parent);
    // Set in both cases, so the result does not depend on the name Instantiate gives a copy:
    // without "name", the instance is called exactly like the prefab's root.
    go->setName(name.empty() ? original->name() : name);
    const std::string path = ChildPath(parentPath, go->name());
    // Overrides come before the added components and children, so they address only what the
    // prefab brings along; an object added by this node cannot be an override's target.
    ApplyOverrides(go, node, path);
    if (node.contains("components")) AddComponents(go, node["components"], path);
    if (node.contains("children")) AddChildren(go, node["children"], path);
    return go;
}

// The instance node's own settings join the override of its root; a setting given in both places
// is refused rather than written twice.
void TreeBuilder::ApplyOverrides(GameObject* root, const Json& node, const std::string& path) {
    Json overrides = Json::object();
    if (node.contains("overrides")) {
        if (!node["overrides"].is_object())
            Fail(path, "\"overrides\" must be an object {\"child/path\": {...}}");
        overrides = node["overrides"];
    }
    // operator[] makes a null entry when there is no override for the root, and null becomes an
    // empty object. A node with "layer": 5 and an override for "a" thus ends up with two entries:
    // "" holding layer 5, and "a".
    Json& rootChange = overrides[""];
    if (rootChange.is_null()) rootChange = Json::object();
    for (const char* key : {"active", "tag", "layer", "transform", "rect"}) {
        if (!node.contains(key)) continue;
        if (rootChange.is_object() && rootChange.contains(key))
            Fail(path, std::string("\"") + key + "\" is given both on the node and in overrides");
        // A root override of another type, such as a number, is left alone here and refused by the
        // object check in the loop below.
        if (rootChange.is_object()) rootChange[key] = node[key];
    }
    for (const auto& [rel, change] : overrides.items()) {
        const std::string where = rel.empty() ? path : path + "/" + rel;
        if (!WellFormedRelativePath(rel)) Fail(path, "bad override path \"" + rel + "\"");
        if (!change.is_object()) Fail(where, "an override must be an object");
        // The path is looked up in the instance, not in the prefab, so the shared asset tree stays
        // unchanged.
        Transform* t = rel.empty() ? root->transform() : root->transform()->Find(rel);
        if (!t) Fail(path, "override \"" + rel + "\": no such object in the prefab");
        GameObject* target = t->gameObject();
        CheckKeys(change, {"active", "tag", "layer", "transform", "rect", "components"}, where);
        ApplySettings(target, change, where);
        if (change.contains("components")) OverrideComponents(target, change["components"], where);
    }
}

void TreeBuilder::OverrideComponents(GameObject* go, const Json& change, const std::string& path) {
    if (!change.is_object())
        Fail(path, "\"components\" of an override must be an object {\"Type\": {fields}}");
    for (const auto& [typeName, fields] : change.items()) {
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info) Fail(path, "no component type \"" + typeName + "\"");
        Component* target = nullptr;
        // Takes the first live component of exactly this type. A derived type does not match, and
        // a second component of the same type is out of an override's reach.
        for (const auto& c : go->components()) {
            Component& candidate = *c;
            if (std::type_index(typeid(candidate)) == info->type &&
                !candidate.engineState().destroyed) {
                target = &candidate;
                break;
            }
        }
        if (!target) Fail(path, "has no " + typeName + " component to override");
        if (!fields.is_object()) Fail(path, "the override of " + typeName + " must be an object");
        for (const auto& [key, value] : fields.items())
            SetComponentKey(*target, *info, key, value, path);
    }
}

// Shared by plain nodes and overrides: absent keys leave the object as it is. When an override has
// both "transform" and "rect", the rect is applied second.
void TreeBuilder::ApplySettings(GameObject* go, const Json& change, const std::string& path) {
    if (change.contains("active")) go->SetActive(ReadValue<bool>(change["active"], "active", path));
    if (change.contains("tag")) go->setTag(ReadValue<std::string>(change["tag"], "tag", path));
    if (change.contains("layer")) go->setLayer(ReadValue<int>(change["layer"], "layer", path));
    if (change.contains("transform")) ApplyTransform(go->transform(), change["transform"], path);
    if (change.contains("rect")) ApplyRect(go->transform(), change["rect"], path);
}

void TreeBuilder::ApplyTransform(Transform* t, const Json& change, const std::string& path) {
    if (!change.is_object()) Fail(path, "\"transform\" must be an object");
    for (const auto& [key, value] : change.items()) {
        // Moves the context to this key before its value is read, so a codec's failure names the
        // right field. The value goes into a local first, and a failed read leaves the transform's
        // old value.
        FieldContext& ctx = At(path, "Transform", key);
        if (key == "position") {
            Vec3 v;
            FieldCodec<Vec3>::Read(value, v, ctx);
            t->setLocalPosition(v);
        } else if (key == "rotation") {
            Quat q;
            FieldCodec<Quat>::Read(value, q, ctx);
            t->setLocalRotation(q);
        } else if (key == "scale") {
            Vec3 v;
            FieldCodec<Vec3>::Read(value, v, ctx);
            t->setLocalScale(v);
        } else {
            ctx.Fail("no such field (a transform has position, rotation, scale)");
        }
    }
}

void TreeBuilder::ApplyRect(Transform* t, const Json& change, const std::string& path) {
    if (!change.is_object()) Fail(path, "\"rect\" must be an object");
    const Transform& current = *t;
    // Looks up the object's real type, not Transform, so each registered transform type is served
    // by its own fields.
    const TypeInfo* info = TypeRegistry::Find(typeid(current));
    if (!info) Fail(path, "has a plain transform, not a RectTransform: use \"transform\"");
    for (const auto& [key, value] : change.items()) {
        // A field of the type itself wins. Only position, rotation and scale without such a field
        // go to ApplyTransform, wrapped as a one-key object; an unknown key goes to SetField,
        // which reports it.
        if (info->FindField(key) || !IsTransformKey(key))
            SetField(*t, *info, key, value, path);
        else
            ApplyTransform(t, Json{{key, value}}, path);
    }
}

void TreeBuilder::AddComponents(GameObject* go, const Json& list, const std::string& path) {
    if (!list.is_array()) Fail(path, "\"components\" must be an array");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        // Counts from 0: the second entry is "component #1".
        const std::string label = "component " + PlaceLabel(i);
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            Fail(path, label + ": expected an object with a \"type\" name");
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info) Fail(path, "no component type \"" + typeName + "\"");
        if (!info->create) Fail(path, "component type " + typeName + " cannot be made from data");
        std::unique_ptr<Component> c = info->create();
        // The object already received its one transform from MakeTransform or from the prefab, so
        // a second must not be added as a component.
        if (dynamic_cast<Transform*>(c.get()))
            Fail(path, typeName + " is a transform type: give it as \"rect\" or \"transform\"");
        // Attached before its fields are read, so setters run on a component that already belongs
        // to its object. `raw` stays usable after ownership has moved to `go`.
        Component* raw = go->AddComponentInstance(std::move(c));
        for (const auto& [key, value] : entry.items())
            if (key != "type") SetComponentKey(*raw, *info, key, value, path);
    }
}

void TreeBuilder::AddChildren(GameObject* go, const Json& list, const std::string& path) {
    if (!list.is_array()) Fail(path, "\"children\" must be an array");
    // Each child is finished with all its descendants before the next begins. As a parent is
    // passed, NoteTop does not record them.
    for (size_t i = 0; i < list.size(); ++i)
        BuildNode(list[i], go->transform(), path, i);
}

// ---------------------------------------------------------------- fields and messages

// "enabled" switches the behaviour unless the type has a field of that name.
void TreeBuilder::SetComponentKey(Component& c, const TypeInfo& info, const std::string& key,
                                  const Json& value, const std::string& path) {
    if (key == "enabled" && !info.FindField(key))
        c.SetEnabled(ReadValue<bool>(value, key, path));
    else
        SetField(c, info, key, value, path);
}

void TreeBuilder::SetField(Component& c, const TypeInfo& info, const std::string& key,
                           const Json& value, const std::string& path) {
    FieldContext& ctx = At(path, info.name, key);
    const FieldInfo* f = info.FindField(key);
    if (!f) ctx.Fail("no such field");
    try {
        // `read` gets ctx_ by reference and may change it, which is why the handler below sets the
        // place again before failing.
        f->read(c, value, ctx);
    } catch (const LoadError&) {
        throw;
    } catch (const std::exception& e) {
        // A codec or setter that threw something else still names the place.
        At(path, info.name, key).Fail(e.what());
    }
}

// For keys of the node itself, so the component part of the context stays empty. The body stands
// in this file, so other files cannot instantiate it for further types.
template <class T>
T TreeBuilder::ReadValue(const Json& value, const std::string& key, const std::string& path) {
    T v{};
    FieldCodec<T>::Read(value, v, At(path, {}, key));
    return v;
}

// Makes a misspelt key an error: "childs" fails here, where ignoring it would silently lose a
// subtree.
void TreeBuilder::CheckKeys(const Json& node, std::initializer_list<const char*> allowed,
                            const std::string& path) {
    for (const auto& [key, value] : node.items()) {
        (void)value;
        bool known = false;
        for (const char* a : allowed)
            known = known || key == a;
        if (!known) Fail(path, "unknown key \"" + key + "\"");
    }
}

// Overwrites all three parts, so nothing of an earlier read lingers in a message. The returned
// reference is the shared ctx_ and describes this place only until the next call.
FieldContext& TreeBuilder::At(const std::string& path, const std::string& component,
                              const std::string& field) {
    ctx_.objectPath = path;
    ctx_.component = component;
    ctx_.field = field;
    return ctx_;
}

// For faults of a whole node: component and field are cleared first, and the call ends by
// throwing.
void TreeBuilder::Fail(const std::string& path, const std::string& what) { At(path).Fail(what); }

}  // namespace engine
