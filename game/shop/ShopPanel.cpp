/*
 * Runs the shop screen between the user data and the carousel of models. Awake registers the panel
 * as the shared instance and wires its parts; OnEnable pauses the battle, sends the camera away
 * and opens the first tab, and OnDisable clears the carousel and restores the camera. Choosing a
 * tab builds the id lists the carousel shows, and purchases by diamonds or videos meet in
 * UnLockItem. The dots are kept in ShopReddots, which the panel's dot methods merely forward to.
 */
#include "game/shop/ShopPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/FlurryTools.h"
#include "game/battle/BattleReach.h"
#include "game/battle/GuideManager.h"
#include "game/data/DataManager.h"
#include "game/framework/EventMgr.h"
#include "game/framework/EventTriggerListener.h"
#include "game/framework/PanelParts.h"
#include "game/shop/CameraAway.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopReddots.h"
#include "game/shop/ShopRenderModels.h"
#include "game/shop/ShopRules.h"
#include "game/ui/TipMgr.h"
#include "game/ui/UiController.h"
#include "game/ui/UnlockWeapon.h"

using engine::GameObject;
using engine::Ref;
using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Script::Data::DataManager;
using Script::Utils::FlurryTools;

namespace {

constexpr int kLastItemId = 99;
constexpr float kFadeSeconds = 0.2f;
constexpr float kFlashHold = 1.0f;
constexpr const char* kNotEnoughDiamonds = "Not enough diamonds";
constexpr const char* kTabPaths[3] = {"panel/down/cannon", "panel/down/uav1", "panel/down/uav2"};

struct Registered {
    Ref<ShopPanel> panel;
};
Registered& Shared() { return engine::StateResetWithEngine<Registered>(); }

std::string Child(const char* parent, const char* name) { return std::string(parent) + "/" + name; }

}  // namespace

// Null while no panel is registered, which is why the cards test the answer before they use it.
ShopPanel* ShopPanel::Instance() { return Shared().panel.get(); }

const std::vector<int>& ShopPanel::reddotUnlockUavItemIdList() { return ShopReddots::UnlockUav(); }
const std::vector<int>& ShopPanel::reddotStarEnoughItemIdList() {
    return ShopReddots::StarEnough();
}
void ShopPanel::RefreshStarEnoughReddot() { ShopReddots::RefreshStarEnoughReddot(); }
void ShopPanel::AddUnlockUavItemReddot(int maxLevel) {
    ShopReddots::AddUnlockUavItemReddot(maxLevel);
}
void ShopPanel::RemoveUnlockUavReddot(int itemId) { ShopReddots::RemoveUnlockUav(itemId); }
bool ShopPanel::GetHasReddot() { return ShopReddots::HasAny(); }
bool ShopPanel::GetHasReddot(int itemId) { return ShopReddots::Has(itemId); }
bool ShopPanel::GetUnlockUavHasReddot(int itemId) { return ShopReddots::HasUnlockUav(itemId); }
bool ShopPanel::GetStarEnoughHasReddot(int itemId) { return ShopReddots::HasStarEnough(itemId); }

// ---- lifecycle

void ShopPanel::Awake() {
    Shared().panel = Ref<ShopPanel>(this);
    FindParts();
    EventMgr::AddListener(EventType::RewardVideoState,
                          EventMgr::Act(this, &ShopPanel::OnRewardVideoState));
    EventMgr::AddListener(EventType::RefreshDiamond,
                          EventMgr::Act(this, &ShopPanel::OnRefreshDiamond));
    EventMgr::AddListener(EventType::ShopReddot, EventMgr::Act(this, &ShopPanel::OnShopReddot));
    listening_ = true;
}

void ShopPanel::FindParts() {
    // The carousel is looked up by name in the scene, not among the panel's children. Without one
    // the panel still opens, because each use checks for null.
    if (GameObject* carousel = GameObject::Find("ShopRender"))
        shopRenderModels = Ref<ShopRenderModels>(carousel->GetComponent<ShopRenderModels>());
    // The carousel gets its card parent and template during Awake, ahead of the first ShowModels
    // call that OnEnable makes through SetState.
    if (ShopRenderModels* carousel = shopRenderModels.get()) {
        carousel->itemParent = Ref<GameObject>(PanelParts::Child(this, "panel/item_parent"));
        carousel->itemTemplate = Ref<GameObject>(PanelParts::Child(this, "panel/item"));
    }
    for (int i = 0; i < 3; ++i) {
        Tab& tab = tabs_[i];
        tab.button = PanelParts::Part<engine::Button>(this, Child(kTabPaths[i], "button").c_str());
        tab.active = PanelParts::Part<engine::Image>(this, Child(kTabPaths[i], "active").c_str());
        tab.reddot = PanelParts::Child(this, Child(kTabPaths[i], "reddot").c_str());
        // Tabs are numbered from 1, like itemType, while tabs_ counts from 0: the button in
        // tabs_[0] opens type 1. The index is captured by value because the loop variable is gone
        // by the time of a click.
        PanelParts::OnClick(tab.button.get(), this, [this, i] { SetState(i + 1); });
    }
    PanelParts::OnClick(PanelParts::Part<engine::Button>(this, "panel/quit_button"), this,
                        [this] { OnQuitClick(); });
    canvasGroup_ = GetComponent<engine::CanvasGroup>();
    diamondCount_ = PanelParts::Part<engine::Text>(this, "panel/diamond/count");
    starCount_ = PanelParts::Part<engine::Text>(this, "panel/star/count");
    effect_ = PanelParts::Part<engine::Image>(this, "panel/effect");
    if (GameObject* slider = PanelParts::Child(this, "panel/slider")) {
        auto* listener = Script::Utils::EventTriggerListener::Add(slider->transform());
        // The callbacks hold a Ref and not a bare pointer, so a drag event that arrives after the
        // panel is gone finds null and does nothing.
        const Ref<ShopPanel> self(this);
        listener->onBeginDrag = [self](engine::PointerEventData& e) {
            if (ShopPanel* p = self.get()) p->OnBeginSlideHero(e);
        };
        listener->onDrag = [self](engine::PointerEventData& e) {
            if (ShopPanel* p = self.get()) p->OnSlideHero(e);
        };
        listener->onEndDrag = [self](engine::PointerEventData& e) {
            if (ShopPanel* p = self.get()) p->OnEndSlideHero(e);
        };
    }
}

void ShopPanel::OnDestroy() {
    if (listening_) {
        EventMgr::RemoveListener(EventType::RewardVideoState,
                                 EventMgr::Act(this, &ShopPanel::OnRewardVideoState));
        EventMgr::RemoveListener(EventType::RefreshDiamond,
                                 EventMgr::Act(this, &ShopPanel::OnRefreshDiamond));
        EventMgr::RemoveListener(EventType::ShopReddot,
                                 EventMgr::Act(this, &ShopPanel::OnShopReddot));
        listening_ = false;
    }
    // Cleared only if this panel is still the registered one; a newer panel may have taken the
    // place in its own Awake.
    if (Shared().panel.get() == this) Shared().panel = nullptr;
}

void ShopPanel::OnEnable() {
    BattleReach::PauseBattle();
    // The position has to be kept until OnDisable, which hands it back to CameraAway.
    cameraPos = CameraAway::Leave();
    SetState(1);
    if (engine::CanvasGroup* group = canvasGroup_.get()) engine::TweenFade(group, 1, kFadeSeconds);
    OnRefreshDiamond();
    if (starCount_) starCount_->text = std::to_string(DataManager::Instance().User().starsNow);
    OnShopReddot();
}

void ShopPanel::OnDisable() {
    // However the panel is hidden, the carousel goes and the main camera comes back.
    if (ShopRenderModels* carousel = shopRenderModels.get()) carousel->Clear();
    CameraAway::Return(cameraPos);
}

void ShopPanel::OnQuitClick() {
    // Resuming the battle belongs to the quit button; OnDisable deals with the carousel and the
    // camera alone.
    BattleReach::ResumeBattle();
    if (UiController* ui = UiController::Current()) ui->UnlockItemClose();
    gameObject()->SetActive(false);
    // Back to transparent, so the fade in OnEnable has something to fade from at the next opening.
    if (engine::CanvasGroup* group = canvasGroup_.get()) group->alpha = 0;
    if (ShopRenderModels* carousel = shopRenderModels.get()) carousel->Quit();
}

// ---- tabs

void ShopPanel::SetState(int idx) {
    // The open tab's own button is switched off, so tapping it again does not rebuild the
    // carousel.
    for (int i = 0; i < 3; ++i) {
        if (engine::Button* b = tabs_[i].button.get()) b->setInteractable(i + 1 != idx);
        if (engine::Image* img = tabs_[i].active.get())
            img->color = i + 1 == idx ? engine::Color::Black() : engine::Color::White();
    }
    const auto& data = DataManager::Instance();
    std::vector<int> items;
    for (int id = 1; id <= kLastItemId; ++id) {
        const auto* item = data.GetItemConfig(id);
        // The scan ends at the first id without a config, so item ids must run from 1 without
        // gaps: with 1 to 9 and 11 configured, 11 would never be listed.
        if (!item) break;
        if (item->itemType == idx) items.push_back(id);
    }
    std::vector<int> owned;
    // A user entry alone does not mean ownership; its level must be above 0. UnLockItem sets the
    // level to 1.
    for (const auto& u : data.GetUserItemsByType(idx))
        if (u.itemLevel > 0) owned.push_back(u.id);
    if (ShopRenderModels* carousel = shopRenderModels.get())
        carousel->ShowModels(idx, std::move(items), std::move(owned), FocusId(idx));
}

int ShopPanel::FocusId(int idx) const {
    // The tutorial's shop step shows the second gun whatever the dots say.
    if (GuideManager::Instance().getGuideId() == 3) return 2;
    auto& data = DataManager::Instance();
    auto ofType = [&](int id) {
        const auto* item = data.GetItemConfig(id);
        return item && item->itemType == idx;
    };
    // List order is priority: a newly unlocked item of this tab comes before one the player can
    // afford, and within a list the first match wins. If the tab has no item on the first list and
    // item 4 on the second, 4 gets the focus; with neither, the equipped item does.
    for (const auto* list : {&ShopReddots::UnlockUav(), &ShopReddots::StarEnough()}) {
        auto it = std::find_if(list->begin(), list->end(), ofType);
        if (it != list->end()) return *it;
    }
    return ShopRules::Equipped(DataManager::Instance().User(), idx);
}

// ---- buying

void ShopPanel::UnLockItem(int id, int star) {
    auto& data = DataManager::Instance();
    auto& user = data.User();
    // `star` is the price in diamonds, 0 when videos paid for the item. The test comes before any
    // change, so a refused purchase leaves the user data as it was. With 500 diamonds and a price
    // of 300 the purchase goes on and leaves 200.
    if (user.diamaond < star) {
        TipMgr::Instance().ShowTip(kNotEnoughDiamonds);
        return;
    }
    user.diamaond -= star;
    // Sent after the subtraction, because OnRefreshDiamond reads the balance from the user data
    // and not from the event.
    EventMgr::Dispatch(EventType::RefreshDiamond);
    const auto* item = data.GetItemConfig(id);
    if (item)
        if (int* equipped = ShopRules::EquippedField(user, item->itemType)) *equipped = id;
    data.updateItemLevel(id, 1);
    data.UpdateUser();
    if (UiController* ui = UiController::Current()) ui->updateDiamond();
    auto& flurry = FlurryTools::Instance();
    // The price alone tells the two ways of unlocking apart: 300 logs the cost and the diamond
    // event, 0 logs the video event.
    if (star >= 1) {
        flurry.FlurryLogEvent(FlurryTools::Diamond_cost, FlurryTools::KEY_cost, star);
        flurry.FlurryLogEvent(FlurryTools::UnlockByDiamondsEvent(id), "", 0);
    } else {
        flurry.FlurryLogEvent(FlurryTools::UnlockByVideosEvent(id), "", 0);
    }
    if (UiController* ui = UiController::Current()) ui->ShowWeaponUnlock(id, {});
    // The refreshes come last, once the level, the slot and the balance all hold their new values.
    RefreshPropertyState();
    // A purchase lowers the balance and changes what is owned, so the list of affordable items has
    // to be worked out again.
    RefreshStarEnoughReddot();
}

void ShopPanel::RefreshPropertyState() {
    if (ShopRenderModels* carousel = shopRenderModels.get()) carousel->RefreshPropertyState();
}

void ShopPanel::OnWatchAdsCallback() {
    ShopRenderModels* carousel = shopRenderModels.get();
    // The reward goes to the card of the carousel's current id at the time of the callback.
    // Without a carousel or such a card nothing is counted.
    if (ShopItem* card = carousel ? carousel->GetShopItem(ShopRenderModels::CurrentId()) : nullptr)
        card->OnWatchAdsCallback();
}

// ---- counters, dots, the flash

void ShopPanel::OnRefreshDiamond() {
    if (diamondCount_)
        diamondCount_->text = std::to_string(DataManager::Instance().User().diamaond);
}

void ShopPanel::OnRewardVideoState(bool ready) {
    ShopRenderModels* carousel = shopRenderModels.get();
    if (!carousel) return;
    // An entry may hold a card that no longer exists, so each Ref is tested before the call.
    for (auto& [id, card] : carousel->propertyItemDict)
        if (ShopItem* c = card.get()) c->OnRewardVideoState(ready);
}

void ShopPanel::OnShopReddot() {
    // All dots go dark first, since the loops below only light them; a tab whose last marked item
    // has left both lists would otherwise keep its dot.
    for (const Tab& tab : tabs_)
        PanelParts::SetShown(tab.reddot.get(), false);
    const auto& data = DataManager::Instance();
    for (const auto* list : {&ShopReddots::UnlockUav(), &ShopReddots::StarEnough()})
        for (int id : *list)
            if (const auto* item = data.GetItemConfig(id))
                if (item->itemType >= 1 && item->itemType <= 3)
                    PanelParts::SetShown(tabs_[item->itemType - 1].reddot.get(), true);
}

void ShopPanel::PlayEffectAnimation() {
    engine::Image* image = effect_.get();
    if (!image) return;
    image->gameObject()->SetActive(true);
    engine::Color c = image->color;
    // The alpha starts at 0 so that the first tween has a full fade to make. The whole flash takes
    // 0.2 + 1.0 + 0.2 = 1.4 seconds, after which the image is switched off.
    c.a = 0;
    image->color = c;
    const Ref<engine::Image> target(image);
    engine::Tweening::NewSequence(Ref<engine::Object>(image))
        .Append(engine::TweenFade(image, 1, kFadeSeconds))
        .AppendInterval(kFlashHold)
        .Append(engine::TweenFade(image, 0, kFadeSeconds))
        .AppendCallback([target] {
            // The image may be gone by the end of the sequence, so the callback goes through a Ref
            // and checks it.
            if (engine::Image* i = target.get()) i->gameObject()->SetActive(false);
        });
}

// ---- the drag over the models

void ShopPanel::OnBeginSlideHero(engine::PointerEventData& eventData) {
    // A drag is BeginSlide, then Slide for each move, then EndSlide. The panel passes the pointer
    // positions on unchanged and keeps no drag state of its own.
    if (ShopRenderModels* carousel = shopRenderModels.get())
        carousel->BeginSlide(eventData.position);
}

void ShopPanel::OnSlideHero(engine::PointerEventData& eventData) {
    if (ShopRenderModels* carousel = shopRenderModels.get()) carousel->Slide(eventData.position);
}

void ShopPanel::OnEndSlideHero(engine::PointerEventData& eventData) {
    if (ShopRenderModels* carousel = shopRenderModels.get()) carousel->EndSlide(eventData.position);
}
