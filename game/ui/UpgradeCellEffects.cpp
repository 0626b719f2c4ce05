/*
 * Shows a short-lived copy of the level-up text over the weapon that was upgraded. ShowLevelUp
 * finds the template and the weapon, parents the copy to the weapon, fills in its two lines, and
 * starts their rise together with a timer that destroys the copy. A missing line is skipped while
 * the other still shows.
 */
#include "game/ui/UpgradeCellEffects.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/TextMesh.h"
#include "game/battle/BattleReach.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/PanelParts.h"
#include "game/framework/Timer.h"

using Quorl_Framework::LanguageMgr;

namespace {

// Used for the rise and for the life of the copy, so the words vanish as they reach the top.
constexpr float kRiseTime = 1.5f;
constexpr float kRise = 1;
constexpr int kDroneFontSize = 50;

// Type 1 is the cannon's own view, type 2 is pet 0, and any other type falls to pet 1. Null
// without a cannon.
engine::GameObject* WeaponObject(int itemType) {
    BulletsGun* cannon = BattleReach::Cannon();
    if (!cannon) return nullptr;
    if (itemType == 1) return cannon->canoonView.get();
    return cannon->GetPetGo(itemType == 2 ? 0 : 1);
}

engine::TextMesh* Line(engine::GameObject* copy, const char* path) {
    engine::Transform* t = copy->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<engine::TextMesh>() : nullptr;
}

}  // namespace

void UpgradeCellEffects::ShowLevelUp(int itemType, int coefficient) {
    GameAllManager* battle = BattleReach::Manager();
    engine::Transform* tmpl = battle ? battle->transform()->Find("canoonCtrl/level_up") : nullptr;
    if (!tmpl) return;
    engine::GameObject* target = WeaponObject(itemType);
    if (!target) return;
    engine::GameObject* copy = engine::Instantiate(tmpl->gameObject(), target->transform());
    const bool drone = itemType != 1;
    // Over a drone the copy sits one unit lower than the template's own offset, and its lines get
    // their own font size.
    if (drone)
        copy->transform()->setLocalPosition(copy->transform()->localPosition() +
                                            engine::Vec3(0, -1, 0));
    engine::TextMesh* lines[] = {Line(copy, "texts/text1"), Line(copy, "texts/text2")};
    if (lines[0]) lines[0]->text = LanguageMgr::GetText("level_up");
    if (lines[1])
        lines[1]->text = PanelParts::WithArgument(LanguageMgr::GetText("attack_add"),
                                                  std::to_string(coefficient));
    copy->SetActive(true);
    for (engine::TextMesh* line : lines) {
        if (!line) continue;
        if (drone) line->fontSize = kDroneFontSize;
        engine::Transform* t = line->transform();
        // Works in world coordinates: a line at height 3 ends at 4, whatever the scale of the
        // weapon above it.
        engine::TweenMoveY(t, t->position().y + kRise, kRiseTime);
    }
    // The copy is a child of the weapon and can be destroyed with it before the timer fires; the
    // Ref then gives null.
    const engine::Ref<engine::GameObject> shown(copy);
    Quorl_Framework::Timer::Register(kRiseTime, [shown](const Quorl_Framework::TimerObjs&) {
        if (engine::GameObject* go = shown.get()) engine::Destroy(go);
    });
}
