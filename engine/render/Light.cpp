/*
 * Keeps enabled lights in a shared register, filled and emptied by the enable callbacks, and lists
 * those that are active.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/EnabledInstances.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
using Enabled = EnabledInstances<Light>;
}  // namespace

void Light::OnEnable() { Enabled::Add(this); }

void Light::OnDisable() { Enabled::Remove(this); }

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    // A reference may yield null, so it is tested before the light is asked for its state.
    for (const Ref<Light>& r : Enabled::List())
        if (Light* l = r.get(); l && l->isActiveAndEnabled()) out.push_back(l);
    return out;
}

Vec3 Light::direction() const {
    const Transform* t = transform();
    return t ? t->forward() : kVecForward;
}

}  // namespace engine
