#include "game/ui/TipMgr.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/BattleReach.h"
#include "game/ui/TipItem.h"
#include "game/ui/UiController.h"

std::string TipMgr::content;
engine::Ref<TipItem> TipMgr::tipItem;

TipMgr& TipMgr::Instance() {
    static TipMgr instance;
    static const bool registered = [] {
        engine::OnReset([] {
            content.clear();
            tipItem = nullptr;
        });
        return true;
    }();
    (void)registered;
    return instance;
}

void TipMgr::ShowTip(const std::string& text) {
    content = text;
    // Kept once found; looked up again only when its scene is gone.
    if (!tipItem) {
        UiController* ui = UiController::Current();
        if (!ui) ui = engine::FindObjectOfType<UiController>(true);
        if (ui) {
            if (engine::Transform* t = ui->transform()->Find("Tips"))
                tipItem = t->gameObject()->GetComponent<TipItem>();
        }
    }
    TipItem* item = tipItem.get();
    if (!item) {
        engine::Debug::LogWarning("TipMgr: no \"Tips\" under the interface for \"" + text + "\"");
        return;
    }
    // Already on screen: the running tip goes on with its own text.
    item->gameObject()->SetActive(true);
}
