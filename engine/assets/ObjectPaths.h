#pragma once
// Objects named by path inside a loaded file: "Canvas/Panel/Button" is the top-level object
// "Canvas", then children by name.
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Whether `o` is a `type` or derives from it.
bool IsOfType(const Object& o, const std::type_info& type);

// The object at `path` below `tops` (inactive objects included; the first match by name), or
// null.
GameObject* FindByPath(const std::vector<GameObject*>& tops, std::string_view path);

// What a reference of `type` to `go` points at: the object itself when it is of that type,
// otherwise its first component of that type; null when it has none.
Object* PickOfType(GameObject* go, const std::type_info& type);

}  // namespace engine
