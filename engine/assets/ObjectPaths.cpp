/*
 * Finds objects by slash-separated name path and picks what a typed reference to them should point
 * at. FindByPath chooses the top-level object itself and leaves the rest of the path to
 * Transform::Find. PickOfType then takes the object or one of its live components, testing each
 * with IsOfType.
 */
#include "engine/assets/ObjectPaths.h"

#include <cxxabi.h>

namespace engine {

bool IsOfType(const Object& o, const std::type_info& type) {
    const std::type_info& dynamic = typeid(o);
    if (dynamic == type) return true;
    // References name their type only by type_info, so derived types are matched through the
    // C++ ABI's own upcast (what dynamic_cast and catch clauses use).
    const auto* target = dynamic_cast<const abi::__class_type_info*>(&type);
    if (!target) return false;
    // The upcast needs the address of the complete object, which dynamic_cast to void yields. It
    // may move this local pointer; only its verdict is used.
    void* whole = const_cast<void*>(dynamic_cast<const void*>(&o));
    return dynamic.__do_upcast(target, &whole);
}

GameObject* FindByPath(const std::vector<GameObject*>& tops, std::string_view path) {
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view top = path.substr(0, slash);
    for (GameObject* g : tops) {
        if (!g || g->name() != top) continue;
        if (slash == std::string_view::npos) return g;
        const std::string_view rest = path.substr(slash + 1);
        // "Canvas/" names nothing, as no child name follows the slash.
        if (rest.empty()) return nullptr;
        Transform* t = g->transform()->Find(rest);
        return t ? t->gameObject() : nullptr;
    }
    return nullptr;
}

Object* PickOfType(GameObject* go, const std::type_info& type) {
    if (!go) return nullptr;
    if (IsOfType(*go, type)) return go;
    for (const auto& c : go->components())
        if (!c->engineState().destroyed && IsOfType(*c, type)) return c.get();
    return nullptr;
}

}  // namespace engine
