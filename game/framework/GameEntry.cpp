#include "game/framework/GameEntry.h"

#include "engine/core/GameObject.h"
#include "game/framework/Behaviour.h"
#include "game/framework/DynamicResolution.h"
#include "game/framework/Timer.h"

namespace Quorl_Framework {

void GameEntry::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void GameEntry::Start() {
    engine::GameObject* go = gameObject();
    go->AddComponent<Behaviour>();
    // EXTENSION POINT (localization): LanguageMgr is added here, after the tick relay and before
    // DynamicResolution. It does not exist yet; nothing stands in for it.
    go->AddComponent<DynamicResolution>();
    Timer::Init();
    // EXTENSION POINT (JSON data): LoadJson runs here, after Timer::Init, once the JSON holders
    // exist. Not written yet; nothing stands in for it.
}

}  // namespace Quorl_Framework
