/*
 * Keeps one shared list of setters by component type and property name. Registering adds or
 * replaces an entry; Apply splits an optional type prefix off the name, then walks the target's
 * components in order and lets the first one with an accepting entry take the value.
 */
#include "engine/render/AnimatedProperties.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

struct Entry {
    std::type_index type{typeid(void)};
    std::string property;
    std::function<bool(Component&)> accepts;
    AnimatedProperties::Setter set;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> e;
    return e;
}

}  // namespace

void AnimatedProperties::Add(const std::type_info& type, const std::string& property,
                             std::function<bool(Component&)> accepts, Setter set) {
    for (Entry& e : Entries())
        if (e.type == std::type_index(type) && e.property == property) {
            e.accepts = std::move(accepts);
            e.set = std::move(set);
            return;
        }
    Entries().push_back(Entry{std::type_index(type), property, std::move(accepts), std::move(set)});
}

bool AnimatedProperties::Apply(GameObject& target, const std::string& property, const Vec4& value) {
    std::string typeName, name = property;
    if (const size_t dot = property.find('.'); dot != std::string::npos) {
        // "Image.color" splits at index 5 into "Image" and "color"; only the first dot counts.
        typeName = property.substr(0, dot);
        name = property.substr(dot + 1);
    }
    for (const auto& c : target.components()) {
        if (c->engineState().destroyed) continue;
        if (!typeName.empty() && typeName != c->TypeName()) continue;
        // `accepts` must pass before `set` runs, because the setter wrapped by Register casts the
        // component without a check.
        for (const Entry& e : Entries())
            if (e.property == name && e.accepts(*c)) {
                e.set(*c, value);
                return true;
            }
    }
    return false;
}

}  // namespace engine
