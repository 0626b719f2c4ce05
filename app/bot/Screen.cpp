/*
 * Looks objects up by path in the live scene and keeps nothing between calls, so an answer holds
 * for the moment it is asked.
 */
#include "app/bot/Screen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PlayerInput.h"
#include "game/battle/GameAllManager.h"
#include "game/ui/UiController.h"
#include "game/ui/UiPaths.h"

namespace gapshot::bot {

using namespace UiPaths;

bool Shows(std::string_view path) {
    const engine::GameObject* go = engine::input::FindObject(path);
    return go && go->activeInHierarchy();
}

bool AtHome() {
    UiController* ui = UiController::Current();
    return ui && !ui->fireStart && Shows(Full(kStartPanel)) && !Shows(Full(kFinishPanel));
}

std::string PathOf(const engine::GameObject& go) {
    std::string path = go.name();
    // Walks up to the scene root, putting each parent's name in front: close, unlockGun/close,
    // Canvas/unlockGun/close.
    for (engine::Transform* p = go.transform()->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

std::string ShownText(std::string_view path) { return engine::input::TextAt(path).value_or(""); }

bool VideoReady() {
    // Without a manager the answer is no, the same as with no video ready.
    GameAllManager* manager = GameAllManager::Current();
    return manager && manager->RewardVideoIsReady();
}

}  // namespace gapshot::bot
