/*
 * Looks its target up afresh in every LateUpdate and moves the hand's own transform onto the
 * target's world centre, so no pointer to the target survives from one frame to the next. OnEnable
 * and OnDisable work as a pair through hidden_, which is filled when this hand has switched
 * another object off. A lookup that finds nothing shown simply skips that frame's move.
 */
#include "game/battle/GuideHand.h"

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PlayerInput.h"
#include "engine/ui/RectTransform.h"

namespace {

// Takes null, so a failed lookup can be passed straight in.
engine::RectTransform* Shown(engine::Transform* t) {
    engine::GameObject* go = t ? t->gameObject() : nullptr;
    return go && go->activeInHierarchy() ? go->transformAs<engine::RectTransform>() : nullptr;
}

// The shown descendant named `name` whose centre is nearest the screen's vertical middle line.
engine::RectTransform* NearestMiddle(engine::Transform* root, const std::string& name) {
    const float middle = static_cast<float>(engine::Screen::width()) / 2;
    engine::RectTransform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
        // An inactive object hides everything below it, so its whole branch is skipped.
        if (!t->gameObject()->activeInHierarchy()) return;
        if (t->gameObject()->name() == name)
            if (engine::RectTransform* rect = Shown(t)) {
                const float distance = std::abs(rect->WorldCenter().x - middle);
                // Strictly less: of two equally near elements, the first one visited, parents
                // before children, stays chosen.
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = rect;
                }
            }
        for (engine::Transform* child : t->children())
            visit(child);
    };
    visit(root);
    return best;
}

}  // namespace

engine::RectTransform* GuideHand::Target() const {
    engine::GameObject* root = engine::input::FindObject(target);
    if (!root || !root->activeInHierarchy()) return nullptr;
    return inside.empty() ? Shown(root->transform()) : NearestMiddle(root->transform(), inside);
}

void GuideHand::OnEnable() {
    if (hides.empty()) return;
    engine::GameObject* other = engine::input::FindObject(hides);
    // An object that is already off is not remembered; otherwise OnDisable would switch on
    // something this hand never hid.
    if (!other || !other->activeSelf()) return;
    other->SetActive(false);
    hidden_ = engine::Ref<engine::GameObject>(other);
}

void GuideHand::OnDisable() {
    if (engine::GameObject* other = hidden_.get()) other->SetActive(true);
    hidden_ = nullptr;
}

void GuideHand::LateUpdate() {
    if (engine::RectTransform* aim = Target()) transform()->setPosition(aim->WorldCenter());
}
