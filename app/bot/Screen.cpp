#include "app/bot/Screen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PlayerInput.h"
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

}  // namespace gapshot::bot
