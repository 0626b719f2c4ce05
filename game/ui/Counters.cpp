/*
 * Keeps the counters in step with the player record by running the displayed text towards the
 * stored number. The text itself is the starting point, so no separate copy of the shown value is
 * needed. The running tweens are held on the controller, and a refresh kills the old one before it
 * starts the next.
 */
#include "game/ui/Counters.h"

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/data/ProfileRules.h"
#include "game/ui/ControllerParts.h"
#include "game/ui/UiController.h"

using engine::GameObject;
using engine::Ref;
using Script::Data::DataManager;
using namespace controller_parts;

namespace {

constexpr float kCounterTime = 1;
constexpr int kDiamondSound = 14;

// The counter tween: whole numbers from `from` to `to`, written as decimals.
engine::TweenHandle CountTo(engine::Text* text, int from, int to) {
    if (!text) return {};
    // The tween goes on after this call, so the setter looks the text up through a Ref and does
    // nothing once it is gone.
    Ref<engine::Text> target(text);
    return engine::Tweening::To(
        Ref<engine::Object>(text), [from] { return from; },
        [target](int v) {
            if (auto* t = target.get()) t->text = std::to_string(v);
        },
        to, kCounterTime);
}

}  // namespace

void Counters::OnRefreshDiamond(UiController& ui) {
    ui.diamondTweener.Kill();
    const int stored = Player().diamaond;
    // With 100 on screen and 160 stored, +60 flies up and the text counts from 100 to 160. After
    // spending, the difference is negative: nothing flies, but the text still counts down.
    const int shown = ShownNumber(ui.diamondCount.get());
    FlyDiamond(ui, stored - shown);
    ui.diamondTweener = CountTo(ui.diamondCount.get(), shown, stored);
}

void Counters::AddDiamond(UiController& ui, int diamond) {
    Player().diamaond = Script::Data::ProfileRules::AddToCount(Player().diamaond, diamond);
    DataManager::Instance().UpdateUser();
    ui.updateDiamond();
}

void Counters::OnRefreshStar(UiController& ui) {
    ui.starTweener.Kill();
    ui.starTweener =
        CountTo(ui.starCount.get(), ShownNumber(ui.starCount.get()), Player().starsNow);
}

void Counters::FlyDiamond(UiController& ui, int addNum) {
    if (addNum <= 0) return;
    PlayClickSound(ui, kDiamondSound);
    if (auto* anim = ui.diamondAnimator.get()) {
        anim->gameObject()->SetActive(true);
        const std::string state = anim->GetCurrentAnimatorStateInfo().name;
        if (!state.empty()) anim->Play(state, -1, 0);
    }
    GameObject* fly = ui.flyText_.get();
    if (!fly) return;
    SetText(ChildComponent<engine::Text>(fly, "text"), "+" + std::to_string(addNum));
    // Tweens of an earlier gain are dropped first, or they would pull the text against the new
    // ones.
    engine::Tweening::Kill(fly->transform());
    fly->transform()->setLocalPosition({0, 60, 0});
    engine::TweenLocalMoveY(fly->transform(), 160, 2);
    if (auto* group = fly->GetComponent<engine::CanvasGroup>()) {
        engine::Tweening::Kill(group);
        group->alpha = 1;
        // InQuart keeps the text readable for long: halfway through the two seconds alpha is still
        // about 0.94.
        engine::TweenFade(group, 0, 2).SetEase(engine::Ease::InQuart);
    }
}

void Counters::PlayClickSound(UiController& ui, int soundIndex) {
    if (!DataManager::Instance().IsSoundOn()) return;
    engine::AudioSource* source = ui.soundSource_.get();
    GameAllManager* battle = Battle();
    if (!source || !battle || !battle->res) return;
    auto clip = GameResConfig::Entry(battle->res->sounds, soundIndex);
    if (!clip) return;
    source->clip = clip;
    source->loop = false;
    source->Play();
}
