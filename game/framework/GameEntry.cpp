/*
 * Sets up the framework's components, timer and JSON holders from one object. The constructor
 * pairs resource paths with holder singletons, and LoadJson hands each text to its holder through
 * the JsonData interface. Both kinds of load failure go through Fail, which stores the message
 * that loadFailed() and loadError() report.
 */
#include "game/framework/GameEntry.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/framework/Behaviour.h"
#include "game/framework/DynamicResolution.h"
#include "game/framework/LanguageData.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/OffLineData.h"
#include "game/framework/SettlementProbabilityData.h"
#include "game/framework/Timer.h"

namespace Quorl_Framework {

// The list holds plain pointers and owns nothing. Its order matters on failure: a broken
// "JsonData/offline" leaves the language data loaded and the settlement data untouched.
GameEntry::GameEntry()
    : jsonDataDict{{"JsonData/LanguageData", &LanguageData::Instance()},
                   {"JsonData/offline", &OffLineData::Instance()},
                   {"JsonData/SettlementProbability", &SettlementProbabilityData::Instance()}} {}

void GameEntry::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void GameEntry::Start() {
    engine::GameObject* go = gameObject();
    // The components are added before LoadJson runs, so whatever they do on being added cannot
    // count on the documents.
    go->AddComponent<Behaviour>();
    go->AddComponent<LanguageMgr>();
    go->AddComponent<DynamicResolution>();
    Timer::Init();
    LoadJson();
}

bool GameEntry::LoadJson() {
    // Lets a repeated load that succeeds turn loadFailed() back to false.
    loadError_.clear();
    for (const auto& [path, holder] : jsonDataDict) {
        std::optional<std::string> text = engine::Resources::LoadText(path);
        if (!text) return Fail(fmt::format("The JSON resource \"{}\" is missing", path));
        std::string error;
        if (!holder->SetData(*text, error))
            return Fail(fmt::format("The JSON resource \"{}\" is malformed: {}", path, error));
    }
    return true;
}

// Returns false so that a caller can log, store and leave in one statement; logging comes before
// the move takes the text.
bool GameEntry::Fail(std::string message) {
    engine::Debug::LogError(message);
    loadError_ = std::move(message);
    return false;
}

}  // namespace Quorl_Framework
