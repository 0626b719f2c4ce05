/*
 * Moves the game between the home screen and a battle, and opens the notices and upgrade panel
 * around them. ShowStartPanel sets the battle manager's gameState to 1 and BattleStart sets it to
 * 2; onRetryBtn leads back from a run. The functions work on the UiController passed in and on
 * shared managers, and keep no state of their own. initUI has to set ui.userData before the
 * upgrade list can be loaded.
 */
#include "game/ui/HomeScreen.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowInterstitialManager2.h"
#include "game/battle/BattleRun.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/ChestMgr.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/GuideManager.h"
#include "game/data/DataManager.h"
#include "game/promo/PlayerController.h"
#include "game/ui/AllShowPanel.h"
#include "game/ui/ControllerParts.h"
#include "game/ui/RatePrompt.h"
#include "game/ui/UiController.h"
#include "game/ui/UserItemManageUI.h"

using engine::GameObject;
using engine::Ref;
using Script::Data::DataManager;
using Script::Utils::FlurryTools;
using namespace controller_parts;

namespace {

constexpr float kFireWaitStep = 0.4f;
constexpr float kCameraMoveTime = 0.4f;
const engine::Vec3 kBattleCameraPosition{0, 10.69f, -7.85f};
const engine::Vec3 kBattleCameraRotation{30, 0, 0};
constexpr const char* kFireWait = "WaitForTowerThenFire";

}  // namespace

void HomeScreen::ShowStartPanel(UiController& ui) {
    Show(ui.startPanel, true);
    GameCenter::PlayerController::PlayOnHomeScreen();
    GameAllManager* battle = Battle();
    if (battle) battle->gameState = 1;
    if (AllShowPanel* upgrades = AllShowPanel::Instance()) {
        upgrades->OnBottomBtnClick(true);
        // Skipped until initUI has set userData. initUI calls this function again if the start
        // panel is already open, so the list is loaded then.
        if (ui.userData) upgrades->loadCanoonUpgrade();
    }
    if (battle)
        SetText(ui.currentStageText.get(), "STAGE " + std::to_string(battle->GetNowGameLevel()));
    RatePrompt::OfferAtHomeScreen(Player().chapter, DataManager::Instance().C_RatePanelLevel);
    GuideManager::Instance().StartHomeGuide();
}

void HomeScreen::initUI(UiController& ui) {
    ui.userData = &Player();
    if (AllShowPanel* upgrades = AllShowPanel::Instance()) upgrades->Init();
    SetText(ui.diamondCount.get(), std::to_string(ui.userData->diamaond));
    SetText(ui.starCount.get(), std::to_string(ui.userData->starsNow));
    Show(ChildObject(ui.startPanel.get(), "noAdBtn"), false);
    if (Visible(ui.startPanel.get())) ShowStartPanel(ui);
    if (GameAllManager* battle = Battle()) ui.updateBattleStageState(battle->GetNowGameLevel());
}

void HomeScreen::BattleStart(UiController& ui) {
    // The start panel is hidden further down, so a second tap on start ends here and cannot begin
    // the run twice.
    if (!Visible(ui.startPanel.get())) return;
    ui.fireStart = true;
    GameAllManager* battle = Battle();
    BattleRun::Begin(battle);
    if (battle) battle->gameState = 2;
    Show(ui.startPanel, false);
    Show(ui.battlePanel, true);
    GameCenter::PlayerController::StopForBattle();

    // The skill button starts a run locked, with its countdown overlay full.
    if (GameObject* skill = ui.laserBtn ? ui.laserBtn->gameObject() : nullptr) {
        Show(ChildObject(skill, "showx"), false);
        if (auto* button = skill->GetComponent<engine::Button>()) button->setInteractable(false);
    }
    SetSkillIconToEquippedGun(ui);
    if (auto* overlay = ui.countDown.get()) overlay->setFillAmount(1);

    FlurryTools::Instance().BattleStart(battle ? battle->GetNowGameLevel() : Player().chapter);
    // Started under a name so that onRetryBtn can stop the wait.
    ui.StartCoroutine(kFireWait, WaitForTowerThenFire());

    if (engine::Camera* cam = engine::Camera::main()) {
        engine::TweenLocalMove(cam->transform(), kBattleCameraPosition, kCameraMoveTime);
        engine::TweenLocalRotate(cam->transform(), kBattleCameraRotation, kCameraMoveTime);
    }
    if (AllShowPanel* upgrades = AllShowPanel::Instance()) {
        upgrades->OnRightBtnClick(1);
        upgrades->OnBottomBtnClick(false);
    }
    if (ChestMgr* chest = ChestMgr::Instance()) chest->StartTimer();
    GuideManager::Instance().OnBattleStart();
}

// Looks for the tower at once and then every 0.4 seconds, and fires as soon as it is ready. The
// manager is fetched again on each pass because it may be gone after a wait, which ends the
// routine.
engine::Routine HomeScreen::WaitForTowerThenFire() {
    for (;;) {
        GameAllManager* battle = Battle();
        if (!battle) co_return;
        if (battle->GetTowerOK()) {
            battle->startFire();
            co_return;
        }
        co_await engine::WaitForSeconds(kFireWaitStep);
    }
}

// The present icon stays when the gun has no configuration or its skill icon is not found among
// the item icons.
void HomeScreen::SetSkillIconToEquippedGun(UiController& ui) {
    GameAllManager* battle = Battle();
    auto* image = ui.laserBtn ? ui.laserBtn->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!battle || !battle->res || !image) return;
    const auto* gun = DataManager::Instance().GetItemConfig(Player().gunNowId);
    if (!gun) return;
    if (auto sprite = GameResConfig::Entry(battle->res->itemIcons, gun->skillIcon))
        image->sprite = sprite;
}

void HomeScreen::onRetryBtn(UiController& ui) {
    Show(ui.relivePanel, false);
    Show(ui.FailPanel, false);
    Show(ui.battlePanel, false);
    ShowStartPanel(ui);
    ui.fireStart = false;
    // A run abandoned before its tower stood up must not start firing on the home screen.
    ui.StopCoroutine(kFireWait);
    Script::Utils::ShowInterstitialManager2::Instance().ShowInterstitial(false, Player().chapter,
                                                                         false);
}

void HomeScreen::ShowItemGet(UiController& ui, int _itemId, int Count) {
    GameObject* notice = ui.unlockGun_.get();
    if (!notice) return;
    notice->SetActive(true);
    GameObject* diamond = ChildObject(notice, "diamond");
    GameObject* icon = ChildObject(notice, "ItemIcon");
    // An id of 0 or less stands for diamonds and shows the amount, so id 0 with Count 50 reads
    // X50. A positive id shows the item's icon and ignores Count.
    if (_itemId <= 0) {
        Show(icon, false);
        Show(diamond, true);
        if (diamond)
            SetText(diamond->GetComponentInChildren<engine::Text>(true),
                    "X" + std::to_string(Count));
    } else {
        Show(diamond, false);
        Show(icon, true);
        GameAllManager* battle = Battle();
        const auto* item = DataManager::Instance().GetItemConfig(_itemId);
        if (icon && item && battle && battle->res)
            SetSprite(icon->GetComponent<engine::Image>(),
                      GameResConfig::Entry(battle->res->itemIconShadows, item->icon));
    }
    if (auto* close = notice->GetComponentInChildren<engine::Button>(true)) {
        // The same notice is used again and again, so the old listener is cleared first; otherwise
        // one more close handler would be added at each showing.
        close->onClick.RemoveAllListeners();
        const Ref<GameObject> target(notice);
        close->onClick.AddListener([target] { Show(target.get(), false); });
    }
}

// The equipped gun may differ once the panel closes, so the skill icon, the upgrade list and the
// gun itself are brought up to date. The gun's own game state decides which of its two resets is
// used.
void HomeScreen::UnlockItemClose(UiController& ui) {
    Show(ui.upgradePanel, false);
    SetSkillIconToEquippedGun(ui);
    if (AllShowPanel* upgrades = AllShowPanel::Instance()) upgrades->loadCanoonUpgrade();
    GameAllManager* battle = Battle();
    BulletsGun* gun = battle ? battle->bullet.get() : nullptr;
    if (!gun) return;
    if (gun->GetGameState())
        gun->ResetData(true);
    else
        gun->Reset(false);
}

void HomeScreen::onUpgradeBtn(UiController& ui, int ItemType) {
    Show(ui.upgradePanel, true);
    GameAllManager* battle = Battle();
    // Without a battle manager the video is reported as not ready.
    FlurryTools::Instance().AdvPageShow(FlurryTools::ITEMUNLOCK,
                                        battle && battle->RewardVideoIsReady(), false);
    // The list is filled after the panel is shown, so each opening starts from the ItemType asked
    // for.
    if (GameObject* panel = ui.upgradePanel.get())
        if (auto* list = panel->GetComponent<UserItemManageUI>()) list->Init(ItemType);
}
