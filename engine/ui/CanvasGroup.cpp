/*
 * Folds the enabled groups from the root down to an object into one effect: alphas multiply, while
 * the two flags are ANDed, so a lower group cannot switch back on what a higher one turned off.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::Combine(const Effect& above, const GameObject* go) {
    Effect e = above;
    for (const auto& c : go->components()) {
        const auto* g = ComponentAs<CanvasGroup>(c.get());
        if (!g || !g->enabled()) continue;
        // Starts over from the defaults: alpha 0.5 under 0.8 gives 0.4, but 0.5 when this is set.
        if (g->ignoreParentGroups) e = Effect{};
        e.alpha *= mathf::Clamp01(g->alpha);
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
    }
    return e;
}

// From the root down, without building the chain: buttons ask this every frame.
CanvasGroup::Effect CanvasGroup::EffectAt(const GameObject* go) {
    const Transform* parent = go->transform()->parent();
    return Combine(parent ? EffectAt(parent->gameObject()) : Effect{}, go);
}

}  // namespace engine
