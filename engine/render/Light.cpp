#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<Ref<Light>>& Enabled() {
    static std::vector<Ref<Light>> list;
    static bool once = [] {
        OnReset([] { list.clear(); });
        return true;
    }();
    (void)once;
    return list;
}

}  // namespace

void Light::OnEnable() { Enabled().emplace_back(this); }

void Light::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Light>& r) { return r.get() == this || !r; });
}

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    for (const Ref<Light>& r : Enabled())
        if (Light* l = r.get(); l && l->isActiveAndEnabled()) out.push_back(l);
    return out;
}

Vec3 Light::direction() const {
    const Transform* t = transform();
    return t ? t->forward() : kVecForward;
}

}  // namespace engine
