/*
 * Lists the player's items of one weapon type and lets the player equip them or unlock them with
 * diamonds or videos. Init picks the type and initUi builds a row per item; FillRow then decides
 * whether the row offers selecting or buying. Clicks change the user record, save it and rebuild
 * the whole list, so rows are not updated in place. The type selects which fields of the user
 * record are read and written, through EquippedId and VideoCount.
 */
#include "game/ui/UserItemManageUI.h"

#include <algorithm>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsSeams.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleReach.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/PanelParts.h"
#include "game/ui/TipMgr.h"
#include "game/ui/UiController.h"
#include "game/ui/VideoButton.h"

using engine::GameObject;
using Quorl_Framework::LanguageMgr;
using Script::Data::DataManager;
using Script::Utils::FlurryTools;

namespace {

constexpr const char* kNotEnoughDiamonds = "Not enough diamonds";
constexpr const char* kNoVideo = "NO VIDEO";

DataManager& Data() { return DataManager::Instance(); }

// Null when the row has no such part; SetText and OnClick below accept null, so a template may
// lack a part without breaking the rest of the row.
GameObject* Part(GameObject& row, const char* path) {
    engine::Transform* t = row.transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

template <class T>
T* PartOf(GameObject& row, const char* path) {
    GameObject* go = Part(row, path);
    return go ? go->GetComponent<T>() : nullptr;
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

void OnClick(engine::Button* button, engine::Component* owner, std::function<void()> fn) {
    if (!button) return;
    // Clears what is already attached, so a click runs one handler even if the button had been
    // hooked before.
    button->onClick.RemoveAllListeners();
    PanelParts::OnClick(button, owner, std::move(fn));
}

}  // namespace

std::string UserItemManageUI::RowName(int itemId) { return "item" + std::to_string(itemId); }

// Returns a reference into the user record, so callers can assign through it. Types 2 and 3 are
// the two pets; any other type means the gun.
int& UserItemManageUI::EquippedId(Script::Data::User& user, int type) {
    return type == 2 ? user.pet1NowId : type == 3 ? user.pet2NowId : user.gunNowId;
}

// Same mapping as EquippedId. The count belongs to the type, not to one item: all locked items of
// a type advance with each video.
int& UserItemManageUI::VideoCount(Script::Data::User& user, int type) {
    return type == 2 ? user.pet1Count : type == 3 ? user.pet2Count : user.vedioCount;
}

void UserItemManageUI::Awake() {
    // A template assigned beforehand is kept; the search only fills a gap.
    if (!upCell) upCell = PanelParts::Child(this, "upCell");
    HookScrollView();
    PanelParts::OnClick(PanelParts::Part<engine::Button>(this, "CloseBtn"), this, [] {
        if (UiController* ui = UiController::Current()) ui->UnlockItemClose();
    });
}

void UserItemManageUI::Init(int _itemType, GameObject* _cellItem) {
    (void)_cellItem;
    // itemType has to be set before initUi, which uses it to fetch the items and to pick the
    // user's fields.
    userData = &Data().User();
    itemType = _itemType;
    items = Data().GetUserItemsByType(itemType);
    initUi();
}

engine::Transform* UserItemManageUI::Content() const {
    // The argument true includes inactive objects, so the list is found while the panel is hidden.
    auto* scroll = gameObject()->GetComponentInChildren<engine::ScrollRect>(true);
    engine::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    return content ? static_cast<engine::Transform*>(content) : nullptr;
}

void UserItemManageUI::HookScrollView() {
    auto* scroll = gameObject()->GetComponentInChildren<engine::ScrollRect>(true);
    if (!scroll) return;
    engine::Transform* viewport = scroll->transform()->Find("Viewport");
    engine::Transform* content = viewport ? viewport->Find("Content") : nullptr;
    // Fills in only the links that are missing, leaving those already set. Content() depends on
    // the content link, and without it initUi builds nothing.
    if (!scroll->viewport && viewport)
        scroll->viewport = dynamic_cast<engine::RectTransform*>(viewport);
    if (!scroll->content && content)
        scroll->content = dynamic_cast<engine::RectTransform*>(content);
}

void UserItemManageUI::initUi() {
    engine::Transform* content = Content();
    const GameObject* tmpl = upCell.get();
    if (!content || !tmpl) return;
    // Destroy takes effect at the end of the frame: the old rows leave the parent first, so the
    // list holds only the new ones from now on.
    while (content->childCount() > 0) {
        GameObject* old = content->GetChild(content->childCount() - 1)->gameObject();
        // This also ends the loop: detaching lowers the child count at once, which Destroy alone
        // would not do until later.
        old->transform()->SetParent(nullptr);
        old->SetActive(false);
        engine::Destroy(old);
    }
    // The rows show what the records hold now (a rebuild follows every change).
    items = Data().GetUserItemsByType(itemType);
    for (const Script::Data::UserItem& item : items) {
        GameObject* row = engine::Instantiate(tmpl, content);
        row->setName(RowName(item.id));
        row->SetActive(true);
        FillRow(*row, item);
    }
}

// Fills a row in one of three states: equipped, owned but not equipped, or locked. A locked item
// that can still be bought gets its price and video buttons and returns early; other rows get the
// select handler.
void UserItemManageUI::FillRow(GameObject& row, const Script::Data::UserItem& item) {
    Script::Data::User& user = Data().User();
    const auto* config = Data().GetItemConfig(item.id);
    GameAllManager* battle = BattleReach::Manager();
    // Icons need the item's config and the battle's resources; without them the template's
    // pictures stay.
    if (config && battle && battle->res) {
        auto sprite = GameResConfig::Entry(battle->res->itemIconShadows, config->icon);
        if (auto* icon = PartOf<engine::Image>(row, "icon")) icon->sprite = sprite;
        if (auto* value = PartOf<engine::Image>(row, "valueImg")) value->sprite = sprite;
    }
    // Item 1 shows no value picture.
    PanelParts::SetShown(Part(row, "valueImg"), item.id != 1);
    if (config) {
        SetText(PartOf<engine::Text>(row, "name"), LanguageMgr::GetText(config->name));
        // A locked item would be unlocked at its type's level: its attack is shown at that level.
        const int level = item.itemLevel > 0 ? item.itemLevel : TypeLevel();
        SetText(PartOf<engine::Text>(row, "attack"),
                LanguageMgr::GetText("artillery_is") + std::to_string(config->AttackAt(level)));
    }
    // Level 0 means locked, here as in UnlockVedioReward.
    const bool owned = item.itemLevel > 0;
    const bool equipped = EquippedId(user, itemType) == item.id;
    PanelParts::SetShown(Part(row, "nowSub"), equipped);
    PanelParts::SetShown(Part(row, "selectBtn"), owned && !equipped);
    PanelParts::SetShown(Part(row, "buySub"), !owned);

    const int counter = VideoCount(user, itemType);
    // The offer is hooked up only while videos are still owed. With videoUnlock 5 and a count of 3
    // the row shows "3/5"; at 5 this branch is skipped.
    if (!owned && item.id > 1 && config && counter < config->videoUnlock) {
        FlurryTools::Instance().AdvPageShow(FlurryTools::ITEMUNLOCK, BattleReach::VideoReady(),
                                            false);
        const int price = config->starUnlock;
        const std::string cost = std::to_string(price);
        // The price turns red when the balance is below it; a balance equal to the price is
        // enough, as in unLockCanoon.
        SetText(PartOf<engine::Text>(row, "buySub/payBtn/cost"),
                user.diamaond < price ? "<color=#ff0000>" + cost + "</color>" : cost);
        SetText(PartOf<engine::Text>(row, "buySub/vedioBtn/cost"),
                std::to_string(counter) + "/" + std::to_string(config->videoUnlock));
        // Copied because item refers to an element of the list that the next rebuild replaces,
        // while the handler lives on with the row.
        const int id = item.id;
        OnClick(PartOf<engine::Button>(row, "buySub/payBtn"), this,
                [this, id, price] { unLockCanoon(id, price); });
        OnClick(PartOf<engine::Button>(row, "buySub/vedioBtn"), this,
                [this] { OnVedioUnlockClick(); });
        return;
    }
    const int id = item.id;
    OnClick(PartOf<engine::Button>(row, "selectBtn"), this, [this, id] { onSelectItem(id); });
}

// The highest level among the items of this type, and at least 1. Levels 0, 4 and 2 give 4; a list
// of locked items gives 1.
int UserItemManageUI::TypeLevel() const {
    int level = 1;
    for (const Script::Data::UserItem& item : items)
        level = std::max(level, item.itemLevel);
    return level;
}

void UserItemManageUI::onSelectItem(int id) {
    EquippedId(Data().User(), itemType) = id;
    Data().UpdateUser();
    initUi();
}

// Serves both ways of unlocking: the pay button passes the price, and UnlockVedioReward passes 0,
// which passes the balance check and takes nothing. The new item is equipped straight away.
void UserItemManageUI::unLockCanoon(int idx, int cost) {
    Script::Data::User& user = Data().User();
    if (user.diamaond < cost) {
        TipMgr::Instance().ShowTip(kNotEnoughDiamonds);
        return;
    }
    // With 100 diamonds and a cost of 30, 70 remain. Balance and equipped id change together and
    // are saved by the one UpdateUser below.
    user.diamaond -= cost;
    EquippedId(user, itemType) = idx;
    Data().updateItemLevel(idx, 0);
    Data().UpdateUser();
    UiController* ui = UiController::Current();
    if (ui) ui->updateDiamond();
    if (ui) ui->ShowItemGet(idx, 0);
    auto& analytics = FlurryTools::Instance();
    // A cost above 0 marks a purchase, which rebuilds the list here. At cost 0 the caller rebuilds
    // once after its loop instead.
    if (cost > 0) {
        initUi();
        analytics.FlurryLogEvent(FlurryTools::Diamond_cost, FlurryTools::KEY_cost, cost);
        analytics.FlurryLogEvent(FlurryTools::UnlockByDiamondsEvent(idx));
    } else {
        analytics.FlurryLogEvent(FlurryTools::UnlockByVideosEvent(idx));
    }
}

// Only starts the video; the count rises in UnlockVedioReward. When none is ready it asks for one
// to be loaded and tells the player.
void UserItemManageUI::OnVedioUnlockClick() {
    if (!VideoButton::Request(FlurryTools::ITEMUNLOCK)) return;
    auto& videos = Script::Utils::ShowRewardedVideoManager2::Instance();
    if (videos.RewardVideoIsReady()) {
        videos.ShowAdVideo(Script::Utils::REWARD_TYPE::UNLOCK);
    } else {
        videos.LoadRewardVideo();
        TipMgr::Instance().ShowTip(kNoVideo);
    }
}

void UserItemManageUI::UnlockVedioReward() {
    Script::Data::User& user = Data().User();
    // Raised through the reference, so the user record itself changes, and saved before any item
    // is unlocked.
    const int counter = ++VideoCount(user, itemType);
    Data().UpdateUser();
    for (const Script::Data::UserItem& item : Data().GetUserItemsByType(itemType)) {
        if (item.itemLevel > 0) continue;
        const auto* config = Data().GetItemConfig(item.id);
        // One video can unlock several items: at a count of 5, each locked item needing 5 or fewer
        // is opened. Each unlock also equips, so the last one in the list stays equipped.
        if (config && config->videoUnlock <= counter) unLockCanoon(item.id, 0);
    }
    // Needed even when nothing was unlocked, because the rows still on offer show the old count.
    initUi();
}
