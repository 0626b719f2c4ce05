/*
 * A click opens the game list, and StartAnimation and StopAnimation switch the object's Animator
 * on and off to shake the button. The timed stop is a routine of its own, started under a name so
 * that it can be cancelled.
 */
#include "game/promo/GameCenterButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "game/promo/GameCenterManager.h"

namespace GameCenter {

void GameCenterButton::Start() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick.AddListener(engine::Ref<engine::Object>(this),
                                    [this] { OnGameCenterClick(); });
}

void GameCenterButton::OnGameCenterClick() {
    if (UseNativeGameCenter) {
        GameCenterManager::ShowNativeGameCenter();
        return;
    }
    GameCenterManager* manager = GameCenterManager::Instance();
    // The native screen also steps in when there is no manager or it has no canvas.
    if (!manager || !manager->ShowGameCenter()) GameCenterManager::ShowNativeGameCenter();
}

void GameCenterButton::StartAnimation() {
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) animator->SetEnabled(true);
    // A stop still pending from an earlier call would cut the new shake short: with 3 seconds, a
    // restart after 2 would last only 1.
    StopCoroutine("StopLater");
    if (AnimationTime > 0) StartCoroutine("StopLater", StopLater(AnimationTime));
}

engine::Routine GameCenterButton::StopLater(int seconds) {
    co_await engine::WaitForSeconds{seconds};
    StopAnimation();
}

void GameCenterButton::StopAnimation() {
    transform()->setLocalRotation(engine::Quat(1, 0, 0, 0));
    if (auto* animator = gameObject()->GetComponent<engine::Animator>())
        animator->SetEnabled(false);
}

bool GameCenterButton::shaking() const {
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    return animator && animator->enabled();
}

}  // namespace GameCenter
