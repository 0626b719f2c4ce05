#pragma once
// The "settings" object of the scene file built last, for the modules that configure themselves
// per scene.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

class SceneSettings {
  public:
    // An empty object when the scene had no settings or failed to load.
    static const Json& Current();
    // The setting `key` when present and of the wanted type, else `fallback`.
    template <class T>
    static T Value(const std::string& key, T fallback) {
        const Json& s = Current();
        auto it = s.find(key);
        if (it == s.end()) return fallback;
        try {
            return it->template get<T>();
        } catch (const Json::exception&) {
            return fallback;
        }
    }
    static void Set(Json settings);
};

}  // namespace engine
