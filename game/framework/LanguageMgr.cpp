#include "game/framework/LanguageMgr.h"

#include "engine/core/Engine.h"
#include "game/framework/LanguageData.h"

namespace Quorl_Framework {

namespace {

engine::Ref<LanguageMgr>& Current() {
    static engine::Ref<LanguageMgr> current;
    static const bool resetRegistered = (engine::OnReset([] { current.Reset(); }), true);
    (void)resetRegistered;
    return current;
}

}  // namespace

LanguageMgr* LanguageMgr::Instance() { return Current().get(); }

void LanguageMgr::Awake() { Current() = engine::Ref<LanguageMgr>(this); }

void LanguageMgr::OnDestroy() {
    if (Current().get() == this) Current().Reset();
}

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

std::string LanguageMgr::GetFormat(const std::string& key, const std::string& value) {
    std::string format = GetText(key);
    const std::string slot = "{0}";
    for (size_t at = format.find(slot); at != std::string::npos;
         at = format.find(slot, at + value.size()))
        format.replace(at, slot.size(), value);
    return format;
}

}  // namespace Quorl_Framework
