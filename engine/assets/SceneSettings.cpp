/*
 * Keeps one settings object for the whole program, replaced by Set and emptied on engine reset.
 */
#include "engine/assets/SceneSettings.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
Json& Stored() {
    static Json s = Json::object();
    static const bool once = [] {
        OnReset([] { Stored() = Json::object(); });
        return true;
    }();
    (void)once;
    return s;
}
}  // namespace

const Json& SceneSettings::Current() { return Stored(); }
void SceneSettings::Set(Json settings) {
    // Anything but an object is stored as an empty one, so Value can look up keys without
    // checking.
    Stored() = settings.is_object() ? std::move(settings) : Json::object();
}

}  // namespace engine
