/*
 * Shows one guide and one of its steps by matching child names: guide 2 at step 3 shows "guide2"
 * and, inside it, "step3".
 */
#include "game/battle/GameGuide.h"

#include <string>

#include "game/battle/GuideManager.h"

void GameGuide::ShowNext() {
    const GuideManager& guide = GuideManager::Instance();
    const std::string guideName = "guide" + std::to_string(guide.getGuideId());
    const std::string stepName = "step" + std::to_string(guide.getGuideState());
    // Cleared first, so a guide without a matching child leaves all children hidden and ends the
    // method below.
    guideUi = nullptr;
    for (engine::Transform* child : transform()->children()) {
        const bool shown = child->gameObject()->name() == guideName;
        child->gameObject()->SetActive(shown);
        if (shown) guideUi = engine::Ref<engine::GameObject>(child->gameObject());
    }
    engine::GameObject* current = guideUi.get();
    if (!current) return;
    for (engine::Transform* step : current->transform()->children())
        step->gameObject()->SetActive(step->gameObject()->name() == stepName);
}

void GameGuide::GuideDone() { engine::Destroy(gameObject()); }
