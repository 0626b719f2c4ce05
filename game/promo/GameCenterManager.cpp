/*
 * Holds the one registered manager in state reset with the engine, and shows or hides the canvas
 * it found under itself in Awake. Showing reports failure so that the caller can turn to the
 * native screen.
 */
#include "game/promo/GameCenterManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/promo/GameCenterAndroidUtil.h"

namespace GameCenter {

namespace {
engine::Ref<GameCenterManager>& Registered() {
    return engine::StateResetWithEngine<engine::Ref<GameCenterManager>>();
}
}  // namespace

GameCenterManager* GameCenterManager::Instance() { return Registered().get(); }

void GameCenterManager::Awake() {
    // A later manager leaves here without looking for its canvas, so its ShowGameCenter returns
    // false.
    if (Registered()) return;
    Registered() = engine::Ref<GameCenterManager>(this);
    if (transform()->childCount() > 0)
        _gameCenterCanvas = engine::Ref<engine::GameObject>(transform()->GetChild(0)->gameObject());
    engine::DontDestroyOnLoad(gameObject());
}

void GameCenterManager::OnDestroy() {
    // The check keeps an unregistered manager's end from clearing the registered one.
    if (Registered().get() == this) Registered().Reset();
}

bool GameCenterManager::ShowGameCenter() {
    engine::GameObject* canvas = _gameCenterCanvas.get();
    if (!canvas) return false;
    canvas->SetActive(true);
    return true;
}

void GameCenterManager::HindGameCenter() {
    if (auto* canvas = _gameCenterCanvas.get()) canvas->SetActive(false);
}

void GameCenterManager::ShowNativeGameCenter() {
    GameCenterAndroidUtil::StartGameCenterActivity(NativeGameCenterName);
}

}  // namespace GameCenter
