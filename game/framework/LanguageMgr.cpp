#include "game/framework/LanguageMgr.h"

#include "engine/core/Engine.h"
#include "game/framework/LanguageData.h"
#include "game/framework/SceneInstance.h"

namespace Quorl_Framework {

LanguageMgr* LanguageMgr::Instance() { return SceneInstance<LanguageMgr>::Get(); }

void LanguageMgr::Awake() { SceneInstance<LanguageMgr>::Take(this); }

void LanguageMgr::OnDestroy() { SceneInstance<LanguageMgr>::Release(this); }

LanguageType LanguageMgr::CurrentLanguage() {
    const LanguageMgr* mgr = Instance();
    return mgr ? mgr->currentLanguage : LanguageType::EN;
}

std::string LanguageMgr::GetText(const std::string& key) {
    const LanguageDataSeria* entry = LanguageData::Instance().GetDataFromId(key);
    if (!entry) return key;
    switch (CurrentLanguage()) {
        case LanguageType::EN:
            return entry->en;
        case LanguageType::ZH_CN:
            return entry->zh_cn;
    }
    return key;
}

}  // namespace Quorl_Framework
