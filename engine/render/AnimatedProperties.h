#pragma once
// Properties that animation tracks can drive on components, by name: "color" on a renderer,
// "alpha" on an interface image, "intensity" on a light. Modules register the properties of
// their own components (the render module in RegisterRenderTypes, the interface module in its
// own), so clips can animate components this module does not know.
//
// Registrations are type descriptions, like TypeRegistry's: they stay across engine resets, and
// registering the same type and property again replaces the earlier setter.
#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

class AnimatedProperties {
  public:
    using Setter = std::function<void(Component&, const Vec4& value)>;

    template <class T>
    static void Register(const std::string& property, std::function<void(T&, const Vec4&)> set) {
        Add(
            typeid(T), property, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
            [set = std::move(set)](Component& c, const Vec4& v) { set(static_cast<T&>(c), v); });
    }

    // "color" goes to the first component of `target` that takes "color"; "Image.color" only
    // to a component registered under the type name "Image". False when nothing took it.
    static bool Apply(GameObject& target, const std::string& property, const Vec4& value);

  private:
    static void Add(const std::type_info& type, const std::string& property,
                    std::function<bool(Component&)> accepts, Setter set);
};

}  // namespace engine
