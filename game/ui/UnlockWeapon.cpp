/*
 * Runs the unlock notice from Show to the callback of its caller. Show stores the item and
 * activates the object, OnEnable fills in the name and model and fades the notice in, and
 * confirming fades it out and deactivates it. The callback hangs on OnDisable rather than on the
 * button, so other ways of hiding the notice run it too.
 */
#include "game/ui/UnlockWeapon.h"

#include "game/battle/GuideManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiTweens.h"
#include "game/data/DataManager.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/PanelParts.h"
#include "game/framework/SceneInstance.h"

namespace {

constexpr float kFadeTime = 0.2f;

UnlockRenderModel* FindRenderModel() {
    engine::GameObject* holder = engine::GameObject::Find("UnlockRender");
    return holder ? holder->GetComponent<UnlockRenderModel>() : nullptr;
}

}  // namespace

UnlockWeapon* UnlockWeapon::Instance() {
    return Quorl_Framework::SceneInstance<UnlockWeapon>::Get();
}

void UnlockWeapon::Awake() {
    Quorl_Framework::SceneInstance<UnlockWeapon>::Take(this);
    canvasGroup = GetComponent<engine::CanvasGroup>();
    unlockRenderModel = FindRenderModel();
    nameText = PanelParts::Part<engine::Text>(this, "name");
    confirmButton = PanelParts::Part<engine::Button>(this, "confirm");
    PanelParts::OnClick(confirmButton, this, [this] { OnConfirmClick(); });
}

void UnlockWeapon::OnDestroy() { Quorl_Framework::SceneInstance<UnlockWeapon>::Release(this); }

void UnlockWeapon::Show(int itemId, std::function<void()> onClosed) {
    // Set before activation, because OnEnable leads to OnShown, which reads it.
    id = itemId;
    if (gameObject()->activeInHierarchy()) {
        OnShown();  // already up: show the new item at once
    } else {
        gameObject()->SetActive(true);
    }
    // Shown again before it was hidden: the earlier notice's callback still runs on hiding.
    if (callback && onClosed) {
        // Both callers are served, in the order they asked: the stored callback runs first, then
        // the new one. A Show without a callback leaves the stored one in place.
        callback = [first = std::move(callback), then = std::move(onClosed)] {
            first();
            then();
        };
    } else if (onClosed) {
        callback = std::move(onClosed);
    }
}

void UnlockWeapon::OnEnable() { OnShown(); }

void UnlockWeapon::OnShown() {
    if (const auto* item = Script::Data::DataManager::Instance().GetItemConfig(id))
        if (nameText) nameText->text = Quorl_Framework::LanguageMgr::GetText(item->name);
    // Awake may have run before the render object could be found, so the search is repeated until
    // it succeeds.
    if (!unlockRenderModel) unlockRenderModel = FindRenderModel();
    if (unlockRenderModel) unlockRenderModel->CreateModel(id);
    // Fades from the present alpha, which is 0 after an earlier confirm.
    if (canvasGroup) engine::TweenFade(canvasGroup.get(), 1, kFadeTime);
}

void UnlockWeapon::OnConfirmClick() {
    // The fade takes 0.2 seconds and the notice may be destroyed meanwhile, so the closing step
    // holds a Ref instead of this.
    engine::Ref<UnlockWeapon> self(this);
    auto close = [self] {
        UnlockWeapon* notice = self.get();
        if (!notice) return;
        notice->gameObject()->SetActive(false);
        if (notice->unlockRenderModel) notice->unlockRenderModel->Clear();
        // The shop guide's last step ends with the notice of the item it led to.
        if (GuideManager::Instance().getGuideId() == 3) GuideManager::Instance().GuideNext();
    };
    // Without a canvas group there is no fade whose end could close the notice, so it closes at
    // once.
    if (!canvasGroup) {
        close();
        return;
    }
    engine::TweenFade(canvasGroup.get(), 0, kFadeTime).OnComplete(close);
}

void UnlockWeapon::OnDisable() {
    // Exactly once per Show, however the notice was hidden.
    if (!callback) return;
    // Moved out and emptied before it runs: if the callback calls Show again, the callback stored
    // by that call is neither mixed with this one nor wiped afterwards.
    auto run = std::move(callback);
    callback = nullptr;
    run();
}
