/*
 * Holds the current language for the scene and pushes a change of it out to everything that shows
 * text. The manager claims the shared slot in Awake, and the static functions reach it through
 * that slot, so each of them has a path for when there is none. Listeners live in state tied to
 * the engine's resets, apart from the manager, and can therefore register before it exists.
 */
#include "game/framework/LanguageMgr.h"

#include <vector>

#include "engine/core/Engine.h"
#include "game/framework/LanguageChoice.h"
#include "game/framework/LanguageData.h"
#include "game/framework/SceneInstance.h"
#include "game/framework/TranslateText.h"

namespace Quorl_Framework {
namespace {

struct Listener {
    engine::Ref<engine::Object> owner;
    std::function<void()> redraw;
};
struct Listeners {
    std::vector<Listener> list;
};

}  // namespace

LanguageMgr* LanguageMgr::Instance() { return SceneInstance<LanguageMgr>::Get(); }

void LanguageMgr::Awake() {
    SceneInstance<LanguageMgr>::Take(this);
    currentLanguage = LanguageChoice::Current();
}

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

void LanguageMgr::SetLanguage(LanguageType language) {
    // A value outside the known languages is dropped here, before it can reach the preferences.
    if (!LanguageFieldNames().contains(language)) return;
    LanguageChoice::Save(language);
    LanguageMgr* mgr = Instance();
    if (!mgr || mgr->currentLanguage == language) return;
    // Set before any redraw, because the lookups made during a redraw read it through
    // CurrentLanguage.
    mgr->currentLanguage = language;
    TranslateText::RefreshAll();
    // A redraw may add listeners (a panel that builds rows): walk the ones there were.
    auto& list = engine::StateResetWithEngine<Listeners>().list;
    std::erase_if(list, [](const Listener& l) { return !l.owner; });
    const size_t count = list.size();
    // The size is tested again each round because a nested SetLanguage in a redraw prunes this
    // same list.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        // An earlier redraw in this loop may have destroyed this owner.
        if (!list[i].owner) continue;
        auto redraw = list[i].redraw;  // the call may grow the list
        redraw();
    }
}

void LanguageMgr::OnLanguageChanged(const engine::Object* owner, std::function<void()> redraw) {
    if (!owner || !redraw) return;
    engine::StateResetWithEngine<Listeners>().list.push_back(
        {engine::Ref<engine::Object>(const_cast<engine::Object*>(owner)), std::move(redraw)});
}

}  // namespace Quorl_Framework
