#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::Combine(const Effect& above, const GameObject* go) {
    Effect e = above;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) e = Effect{};
        e.alpha *= mathf::Clamp01(g->alpha);
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
    }
    return e;
}

CanvasGroup::Effect CanvasGroup::EffectAt(const GameObject* go) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = go->transform(); t; t = t->parent())
        chain.push_back(t->gameObject());
    Effect e;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        e = Combine(e, *it);
    return e;
}

}  // namespace engine
