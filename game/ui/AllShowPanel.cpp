/*
 * Runs the upgrade cell: which item is selected, what its next level costs and which tabs carry a
 * badge. Awake finds the parts and remembers the resting places from which the slides are
 * measured, so it has to run before the rest. Init or a tab click sets selectType,
 * loadCanoonUpgrade redraws the cell from the user's data, and DrawPrice binds the pay button to
 * either the video or the diamond sale. Events for diamonds, stars and the shop's red dot refresh
 * the marks between those redraws.
 */
#include "game/ui/AllShowPanel.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/FlurryTools.h"
#include "game/battle/BattleReach.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/data/UpgradePrice.h"
#include "game/framework/EventMgr.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/PanelParts.h"
#include "game/ui/UiController.h"
#include "game/ui/UnlockAnnouncement.h"

using engine::GameObject;
using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Quorl_Framework::LanguageMgr;
using Script::Data::DataManager;
using Script::Data::UpgradePrice;
using Script::Utils::FlurryTools;

namespace {

// How far the lowered cell sits below its raised place.
constexpr float kCellDrop = 106;
// Indexed by type - 1, so the order has to follow selectType: gun, then the two drones.
constexpr const char* kTabPaths[] = {"canoonCell/gunUpBtn", "canoonCell/pet1UpBtn",
                                     "canoonCell/pet2UpBtn"};

// Holds the panel that Instance() returns; Awake fills it and OnDestroy empties it.
struct Registered {
    engine::Ref<AllShowPanel> panel;
};
Registered& Slot() { return engine::StateResetWithEngine<Registered>(); }

DataManager& Data() { return DataManager::Instance(); }

// A selected tab is white with a black icon and label, an unselected one the reverse. The icon and
// the label are both optional.
void Paint(GameObject* tab, bool selected) {
    if (!tab) return;
    const engine::Color back = selected ? engine::Color::White() : engine::Color::Black();
    const engine::Color front = selected ? engine::Color::Black() : engine::Color::White();
    if (auto* image = tab->GetComponent<engine::Image>()) image->color = back;
    if (engine::Transform* icon = tab->transform()->Find("icon"))
        if (auto* image = icon->gameObject()->GetComponent<engine::Image>()) image->color = front;
    if (engine::Transform* text = tab->transform()->Find("text"))
        if (auto* label = text->gameObject()->GetComponent<engine::Text>()) label->color = front;
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

AllShowPanel* AllShowPanel::Instance() { return Slot().panel.get(); }

// Types 1 and 2 are tested by value; whatever else is passed gives the third type's id.
int AllShowPanel::EquippedOfType(const Script::Data::User& user, int type) {
    return type == 1 ? user.gunNowId : type == 2 ? user.pet1NowId : user.pet2NowId;
}

// An id of 0 or less counts as nothing equipped and is not looked up.
const Script::Data::UserItem* AllShowPanel::ShownItem(const Script::Data::User& user, int type) {
    const int id = EquippedOfType(user, type);
    return id > 0 ? Data().GetIUserItem(id) : nullptr;
}

void AllShowPanel::Awake() {
    Slot().panel = this;
    FindParts();
    EventMgr::AddListener(EventType::RefreshDiamond,
                          EventMgr::Act(this, &AllShowPanel::OnRefreshDiamond));
    EventMgr::AddListener(EventType::ShopReddot, EventMgr::Act(this, &AllShowPanel::OnShopReddot));
    EventMgr::AddListener(EventType::RefreshStar,
                          EventMgr::Act(this, &AllShowPanel::OnRefreshStar));
    // Before Init there is no userData and the cell has not been drawn, so a language change has
    // nothing to redo.
    LanguageMgr::OnLanguageChanged(this, [this] {
        if (userData) loadCanoonUpgrade();  // the attack line is a text of the language
    });
    // Tells OnDestroy that there are listeners to take off again.
    listening_ = true;
}

void AllShowPanel::FindParts() {
    cell_ = PanelParts::Child(this, "canoonCell");
    right_ = PanelParts::Child(this, "rightBtns");
    gunUpBtn = PanelParts::Part<engine::Button>(this, kTabPaths[0]);
    pet1UpBtn = PanelParts::Part<engine::Button>(this, kTabPaths[1]);
    pet2UpBtn = PanelParts::Part<engine::Button>(this, kTabPaths[2]);
    gunUnlockBtn = PanelParts::Part<engine::Button>(this, "rightBtns/upgradeBtn");
    pet1UnlockBtn = PanelParts::Part<engine::Button>(this, "rightBtns/pet1Btn");
    pet2UnlockBtn = PanelParts::Part<engine::Button>(this, "rightBtns/pet2Btn");
    rightBtn = PanelParts::Part<engine::Button>(this, "rightBtns/rightOpenBtn");
    bottomBtn = PanelParts::Part<engine::Button>(this, "canoonCell/up/arrow");
    shopBtn = PanelParts::Part<engine::Button>(this, "shop");
    payBtn_ = PanelParts::Part<engine::Button>(this, "canoonCell/payBtn");
    // Until the first frame remembers them, the places are the ones the scene gave.
    if (cell_) firstBottom = cell_->transform()->localPosition();
    if (right_) firstRight = right_->transform()->localPosition();
}

void AllShowPanel::Start() {
    WireButtons();
    if (right_) firstRight = right_->transform()->localPosition();
    if (cell_) firstBottom = cell_->transform()->localPosition();
    OnRefreshStar();
    OnShopReddot();
    // From here on OnBottomBtnClick may skip a request to lower a cell that is already down.
    started_ = true;
}

void AllShowPanel::WireButtons() {
    PanelParts::OnClick(rightBtn.get(), this, [this] { OnRightBtnClick(0); });
    // The arrow only lowers the cell; a tab click or Init raises it.
    PanelParts::OnClick(bottomBtn.get(), this, [this] { OnBottomBtnClick(false); });
    const std::array<engine::Button*, 3> unlocks{gunUnlockBtn.get(), pet1UnlockBtn.get(),
                                                 pet2UnlockBtn.get()};
    const std::array<engine::Button*, 3> tabs{gunUpBtn.get(), pet1UpBtn.get(), pet2UpBtn.get()};
    // Types count from 1 and the arrays from 0, so type 3 uses entry 2. The handlers capture type
    // by value because the loop variable is gone by the time of a click.
    for (int type = 1; type <= 3; ++type) {
        PanelParts::OnClick(unlocks[type - 1], this, [type] {
            if (UiController* ui = UiController::Current()) ui->onUpgradeBtn(type);
        });
        PanelParts::OnClick(tabs[type - 1], this, [this, type] { OnDownBtnClick(type); });
    }
    PanelParts::OnClick(shopBtn.get(), this, [this] { OnShopClick(); });
}

void AllShowPanel::Update() {
    // Asked every frame once Init or loadCanoonUpgrade has set userData; before that there is no
    // player to announce anything for.
    if (userData) UnlockAnnouncement::PlayWhenDue(*this);
}

void AllShowPanel::OnDestroy() {
    if (listening_) {
        EventMgr::RemoveListener(EventType::RefreshDiamond,
                                 EventMgr::Act(this, &AllShowPanel::OnRefreshDiamond));
        EventMgr::RemoveListener(EventType::ShopReddot,
                                 EventMgr::Act(this, &AllShowPanel::OnShopReddot));
        EventMgr::RemoveListener(EventType::RefreshStar,
                                 EventMgr::Act(this, &AllShowPanel::OnRefreshStar));
        listening_ = false;
    }
    // The slot is emptied only while it still names this panel. If another panel's Awake has
    // already taken it, clearing it here would make Instance() lose the live one.
    if (Slot().panel.get() == this) Slot().panel = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The cell

void AllShowPanel::Init() {
    // Starts on the gun whatever tab was chosen before, draws the cell, raises it and then counts
    // the badges.
    userData = &Data().User();
    selectType = 1;
    loadCanoonUpgrade();
    OnBottomBtnClick(true);
    RefreshUpgradeNum();
}

void AllShowPanel::loadCanoonUpgrade() {
    userData = &Data().User();
    const Script::Data::User& user = *userData;
    const Script::Data::UserItem* item = ShownItem(user, selectType);
    // When the selected item has no record, the cell falls back to the gun, and selectType changes
    // with it so that the price and the purchase concern the item on show.
    if (!item) {
        selectType = 1;
        item = ShownItem(user, 1);
    }
    // The column and the tabs are brought up to date before the early return below, so they are
    // right even when there is no item to draw.
    ShowRightButtons();
    PanelParts::SetShown(gunUpBtn ? gunUpBtn->gameObject() : nullptr, true);
    PanelParts::SetShown(pet1UpBtn ? pet1UpBtn->gameObject() : nullptr, user.pet1NowId > 0);
    PanelParts::SetShown(pet2UpBtn ? pet2UpBtn->gameObject() : nullptr, user.pet2NowId > 0);
    ColourTabs();
    // A profile without a row for its gun has nothing to sell; the cell stays as it was.
    if (!item) return;
    const int level = item->itemLevel;
    GameAllManager* battle = BattleReach::Manager();
    const auto* config = Data().GetItemConfig(item->id);
    // The picture is the item's own icon entry: the icon list is not in item order (gun 5's
    // picture is entry 10), so "id - 1" would show another weapon.
    if (auto* icon = PanelParts::Part<engine::Image>(this, "canoonCell/icon1"))
        if (battle && battle->res && config)
            if (auto sprite = GameResConfig::Entry(battle->res->itemIconShadows, config->icon))
                icon->sprite = sprite;
    // The line reads as the attack at the current level followed by the item's coefficient in
    // green, so an attack of 50 with a coefficient of 5 ends in "50   +5".
    if (config) {
        SetText(PanelParts::Part<engine::Text>(this, "canoonCell/valueDesc"),
                LanguageMgr::GetText("artillery_is") + std::to_string(config->AttackAt(level)) +
                    "<color=#00ff00>   +" + std::to_string(config->coefficient) + "</color>");
    }
    SetText(PanelParts::Part<engine::Text>(this, "canoonCell/gunlevel"),
            "LV." + std::to_string(level));
    DrawPrice(level);
}

void AllShowPanel::DrawPrice(int level) {
    engine::Button* pay = payBtn_.get();
    if (!pay) return;
    // The button is rebound at each redraw, so the handler of the previous level or tab goes
    // first. Otherwise a click could still run the old sale at its old price.
    pay->onClick.RemoveAllListeners();
    const bool video = UpgradePrice::IsVideoLevel(level);
    PanelParts::SetShown(PanelParts::Child(this, "canoonCell/payBtn/ads"), video);
    PanelParts::SetShown(PanelParts::Child(this, "canoonCell/payBtn/diamond"), !video);
    if (video) {
        FlurryTools::Instance().AdvPageShow(FlurryTools::ITEMUPGRADE, BattleReach::VideoReady(),
                                            false);
        // An earlier redraw without a price may have hidden the button, so the video case shows it
        // again.
        pay->gameObject()->SetActive(true);
        PanelParts::OnClick(pay, this, [this] { OnVideoUpgradeClick(); });
        return;
    }
    const std::optional<int> price = UpgradePrice::Diamonds(selectType, level);
    // Without a price (a hole in the cost table) there is nothing to pay for.
    pay->gameObject()->SetActive(price.has_value());
    if (!price) return;
    SetText(PanelParts::Part<engine::Text>(this, "canoonCell/payBtn/diamond/cost"),
            std::to_string(*price));
    // The price is captured by value, so the click charges the figure that was drawn.
    PanelParts::OnClick(pay, this, [this, p = *price] { OnDiamondUpgradeClick(p); });
}

void AllShowPanel::OnDownBtnClick(int type) {
    // Clicking the selected tab while the cell is up lowers it. Any other tab click, or the same
    // one while the cell is down, selects that type, redraws and raises the cell.
    if (downBtnsActive && type == selectType) {
        OnBottomBtnClick(false);
        return;
    }
    selectType = type;
    loadCanoonUpgrade();
    OnBottomBtnClick(true);
}

void AllShowPanel::OnBottomBtnClick(bool up) {
    GameAllManager* battle = BattleReach::Manager();
    // While gameState is 1 the cell refuses to go down; raising it is still allowed.
    if (!up && battle && battle->gameState == 1) return;
    // Every shot asks to lower it; once it is down there is nothing to redo.
    if (!up && !downBtnsActive && started_) return;
    // Set before ColourTabs below, which reads it: a lowered cell shows no tab as selected.
    downBtnsActive = up;
    if (GameObject* cell = cell_.get()) {
        // A slide still running is stopped so that two tweens don't pull the cell at once. The
        // target is computed from firstBottom and not from the current place, so interrupted
        // slides add no drift: with firstBottom.y at -400 the cell goes to -506, and back to -400.
        cellMove_.Kill();
        cellMove_ = engine::TweenLocalMoveY(
            cell->transform(), up ? firstBottom.y : firstBottom.y - kCellDrop, kSlideTime);
    }
    if (GameObject* arrow = PanelParts::Child(this, "canoonCell/up/arrow/Image")) {
        arrowTurn_.Kill();
        arrowTurn_ = engine::TweenLocalRotate(arrow->transform(),
                                              engine::Vec3(0, 0, up ? 0.0f : 180.0f), kSlideTime);
    }
    ColourTabs();
}

void AllShowPanel::ColourTabs() {
    for (int type = 1; type <= 3; ++type)
        Paint(PanelParts::Child(this, kTabPaths[type - 1]), downBtnsActive && type == selectType);
}

// ---------------------------------------------------------------------------------------------
// The badges

void AllShowPanel::RefreshUpgradeNum() {
    const Script::Data::User& user = Data().User();
    // Each type is counted on its own against the full balance, so the badges are not a sum the
    // player could buy together. A type without an item counts 0, which hides its badge.
    for (int type = 1; type <= 3; ++type) {
        const Script::Data::UserItem* item = ShownItem(user, type);
        const int count =
            item ? UpgradePrice::AffordableLevels(type, item->itemLevel, user.diamaond) : 0;
        const std::string badge = std::string(kTabPaths[type - 1]) + "/upgrade_bg";
        PanelParts::SetShown(PanelParts::Child(this, badge.c_str()), count > 0);
        SetText(PanelParts::Part<engine::Text>(this, (badge + "/upgrade_num").c_str()),
                std::to_string(count));
    }
}

// The drawn price depends on the type and level and not on the balance, so only the badges need
// counting again.
void AllShowPanel::OnRefreshDiamond() { RefreshUpgradeNum(); }

void AllShowPanel::ShowUnlock() { UnlockAnnouncement::Play(*this); }
