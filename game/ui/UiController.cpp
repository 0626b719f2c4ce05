/*
 * Holds the references and wiring of the game's interface and hands most behaviour to static
 * helpers such as HomeScreen, BattleHud, Counters and RevivePanel, which receive the controller
 * and work on its parts. Awake finds the parts and subscribes to three global events, Start wires
 * the buttons and sets the first screen, and OnDestroy takes the events and the ads seams away
 * again. Battle input makes a round trip: touches and the skill buttons become BattleInput
 * commands, and the controller's own listeners act on those.
 */
#include "game/ui/UiController.h"

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/KeyFocus.h"
#include "game/battle/BattleInput.h"
#include "game/battle/GameAllManager.h"
#include "game/framework/EventMgr.h"
#include "game/ui/AllShowPanel.h"
#include "game/ui/BattleHud.h"
#include "game/ui/ChestPopup.h"
#include "game/ui/ControllerParts.h"
#include "game/ui/Counters.h"
#include "game/ui/FinishPanel.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/OffLinePanel.h"
#include "game/ui/RevivePanel.h"
#include "game/ui/RewardRouting.h"
#include "game/ui/UiPaths.h"
#include "game/ui/UnlockWeapon.h"
#include "game/ui/UpgradePopup.h"
#include "game/ui/WreckWatch.h"

using engine::GameObject;
using engine::Ref;
using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;

using namespace controller_parts;

// ---------------------------------------------------------------------------------------------
// Lifecycle

void UiController::Awake() {
    // The parts come first: the next line already needs hitCount, and the event handlers below
    // draw on the parts as soon as an event is raised.
    FindParts();
    Show(hitCount, false);
    // These subscriptions name no owner object, unlike the button listeners, so they do not end by
    // themselves. OnDestroy has to remove each with the same event, object and method; a new one
    // must be added in both places.
    EventMgr::AddListener(EventType::RewardVideoState,
                          EventMgr::Act(this, &UiController::OnRewardVideoState));
    EventMgr::AddListener(EventType::RefreshStar,
                          EventMgr::Act(this, &UiController::OnRefreshStar));
    EventMgr::AddListener(EventType::RefreshDiamond,
                          EventMgr::Act(this, &UiController::OnRefreshDiamond));
    listening_ = true;
    // A true carried over by the copy would make its OnDestroy uninstall seams that it never
    // installed.
    seamsInstalled_ = false;  // a copy of a live controller has installed nothing yet
}

// Fills the part references from paths relative to this object. The paths live in UiPaths, so
// moving or renaming a node in the scene means changing its constant there.
void UiController::FindParts() {
    using namespace UiPaths;
    GameObject* root = gameObject();
    startPanel = ChildObject(root, kStartPanel);
    battlePanel = ChildObject(root, kBattlePanel);
    finishPanel = ChildComponent<FinishPanel>(root, kFinishPanel);
    FailPanel = ChildObject(root, kFailPanel);
    relivePanel = ChildObject(root, kRelivePanel);
    upgradePanel = ChildObject(root, kUpgradePanel);
    chestPopup = ChildComponent<ChestPopup>(root, kChestPopup);
    shopPanel = ChildObject(root, kShopPanel);
    stagePanel = ChildObject(root, kStagePanel);
    upgradePopup = ChildComponent<UpgradePopup>(root, kUpgradePopup);
    unlockWeapon = ChildComponent<UnlockWeapon>(root, kUnlockWeapon);
    diamondAnimator = ChildComponent<engine::Animator>(root, kDiamondAni);
    diamondCount = ChildComponent<engine::Text>(root, kDiamondCount);
    starCount = ChildComponent<engine::Text>(root, kStarCount);
    offLinePanel = ChildComponent<OffLinePanel>(root, kOfflinePanel);
    warningGo = ChildObject(root, kWarning);

    setButon = ChildComponent<engine::Button>(root, kSetButton);
    currentStageText = ChildComponent<engine::Text>(root, kStageNumber);
    stageButton = ChildComponent<engine::Button>(root, kStageButton);

    countDown = ChildComponent<engine::Image>(root, kLaserProgress);
    hitCount = ChildObject(root, kHitCount);
    laserBtn = ChildComponent<engine::RectTransform>(root, kLaserButton);
    btimeBtn = ChildComponent<engine::RectTransform>(root, kSlowButton);
    towerBlood = ChildComponent<engine::Image>(root, kBloodFront);
    towerBlood2 = ChildComponent<engine::Image>(root, kBloodBack);
    towerTimeImage = ChildComponent<engine::Image>(root, kTowerTimeBar);
    towerTimeText = ChildComponent<engine::Text>(root, kTowerTimeText);
    towerBloodText = ChildComponent<engine::Text>(root, kBloodNumber);
    timeAniText = ChildComponent<engine::Text>(root, kCountdownDigit);

    // This source sits on the controller's own object, and UIClickSound looks up the same one.
    soundSource_ = GetComponent<engine::AudioSource>();
    touchScreen_ = ChildComponent<engine::TouchButton>(root, kTouchScreen);
    lockInput_ = ChildObject(root, kLockInput);
    unlockGun_ = ChildObject(root, kUnlockGun);
    settingPanel_ = ChildObject(root, kSettingPanel);
    europeAgree_ = ChildObject(root, kEuropeAgree);
    // The give-up and video buttons are kept here as an object and an image; WireButtons looks up
    // the same two nodes again for their Button components.
    reliveGiveUp_ = ChildObject(root, kGiveUpButton);
    reliveVideo_ = ChildComponent<engine::Image>(root, kVideoReviveButton);
    reliveProgress_ = ChildComponent<engine::Image>(root, kReviveProgress);
    flyText_ = ChildObject(root, kDiamondFlyText);
}

void UiController::Start() {
    WireButtons();
    // Awake has already filled the references, so the first screen can be set here whatever state
    // the scene left the panels in: home is shown, then battle, fail, revive and upgrade are
    // switched off.
    ShowStartPanel();
    Show(battlePanel, false);
    Show(FailPanel, false);
    Show(relivePanel, false);
    Show(upgradePanel, false);
    ListenToBattleInput();
    initUI();
    if (auto* offline = offLinePanel.get()) offline->ShowOffLine();
    GameAllManager* battle = Battle();
    // The event may have been raised before this controller subscribed, so the current state is
    // applied once by hand. With no battle manager the video counts as not ready.
    OnRewardVideoState(battle && battle->RewardVideoIsReady());
    // The stage button is wired here and not in WireButtons, so look in both places when tracing a
    // click.
    if (auto* stage = stageButton.get())
        stage->onClick.AddListener(Ref<engine::Object>(this), [this] { OnStageClick(); });
    // The counterpart is UninstallAdsSeams in OnDestroy, which runs only while seamsInstalled_ is
    // true.
    RewardRouting::InstallAdsSeams(*this);
    // A key and a controller button each reach the laser and the slow motion.
    engine::focus::SetShortcut(engine::focus::Shortcut::First,
                               UiPaths::Full(UiPaths::kLaserButton));
    // Shortcuts take a full path, whereas FindParts searches relative to the controller. Both
    // start from the same UiPaths constant, so one edit there serves both.
    engine::focus::SetShortcut(engine::focus::Shortcut::Second,
                               UiPaths::Full(UiPaths::kSlowButton));
}

void UiController::WireButtons() {
    // Each listener is dropped with the controller, so it may hold `this`.
    auto wire = [this](engine::Button* button, void (UiController::*handler)()) {
        // A button the scene lacks is skipped, and the others are still wired.
        if (button)
            button->onClick.AddListener(Ref<engine::Object>(this),
                                        [this, handler] { (this->*handler)(); });
    };
    using namespace UiPaths;
    GameObject* root = gameObject();
    auto button = [root](const char* path) { return ChildComponent<engine::Button>(root, path); };
    wire(button(kHomeRankButton), &UiController::onRankBtn);
    wire(button(kFailRankButton), &UiController::onRankBtn);
    wire(button(kNoAdsButton), &UiController::onNoAdsBtn);
    wire(setButon.get(), &UiController::onSetBtn);
    // The slow-motion and laser buttons are bound to battle commands instead of handlers. A laser
    // click becomes BattleCommand::Laser, which the listener in ListenToBattleInput turns into
    // onLaserBtn. Wiring the handler here as well would run it twice per click.
    if (auto* rt = btimeBtn.get())
        BattleInput::BindButton(rt->gameObject()->GetComponent<engine::Button>(),
                                BattleCommand::SlowMotion);
    if (auto* rt = laserBtn.get())
        BattleInput::BindButton(rt->gameObject()->GetComponent<engine::Button>(),
                                BattleCommand::Laser);
    wire(button(kRetryButton), &UiController::onRetryBtn);
    wire(button(kGiveUpButton), &UiController::onGiveUpBtn);
    wire(button(kVideoReviveButton), &UiController::onAdsReliveBtn);
    WreckWatch::Wire(*this);
}

void UiController::Update() { BattleHud::Tick(*this); }

// The touch screen is one way of playing among others: its finger goes through the seam, and the
// controller acts on what comes out of it.
void UiController::ListenToBattleInput() {
    // Passed as the owner of each listener below, which ties them to this controller's lifetime.
    const Ref<engine::Object> self(this);
    if (auto* touch = touchScreen_.get()) {
        // The finger only sends commands and never starts the battle directly, so another input
        // that sends Press has the same effect. Release is sent on too, but this method adds no
        // listener for it.
        touch->onPress.AddListener(self, [] { BattleInput::Send(BattleCommand::Press); });
        touch->onRelease.AddListener(self, [] { BattleInput::Send(BattleCommand::Release); });
    }
    // While fireStart is false a press starts the battle; once it is true this listener ignores
    // presses, so touching the screen during play does not start it again.
    BattleInput::Listen(BattleCommand::Press, self, [this] {
        if (!fireStart) BattleStart();
    });
    BattleInput::Listen(BattleCommand::Laser, self, [this] { onLaserBtn(); });
    BattleInput::Listen(BattleCommand::SlowMotion, self, [this] { onSLowBtn(); });
}

void UiController::OnDestroy() {
    // Only subscriptions made by Awake are removed, and clearing the flag makes a second pass
    // harmless.
    if (listening_) {
        EventMgr::RemoveListener(EventType::RewardVideoState,
                                 EventMgr::Act(this, &UiController::OnRewardVideoState));
        EventMgr::RemoveListener(EventType::RefreshStar,
                                 EventMgr::Act(this, &UiController::OnRefreshStar));
        EventMgr::RemoveListener(EventType::RefreshDiamond,
                                 EventMgr::Act(this, &UiController::OnRefreshDiamond));
        listening_ = false;
    }
    if (seamsInstalled_) RewardRouting::UninstallAdsSeams(*this);
}

// ---------------------------------------------------------------------------------------------
// Home screen and battle start

void UiController::ShowStartPanel() { HomeScreen::ShowStartPanel(*this); }
void UiController::initUI() { HomeScreen::initUI(*this); }
void UiController::BattleStart() { HomeScreen::BattleStart(*this); }
// ---------------------------------------------------------------------------------------------
// Counters

// The counter follows the stored diamonds on every RefreshDiamond, whoever raised it (the
// popups that pay diamonds raise it themselves), so this is the one place that draws it.
void UiController::updateDiamond() { EventMgr::Dispatch(EventType::RefreshDiamond); }

// Reached through the RefreshDiamond subscription made in Awake, so updateDiamond redraws the
// counter only between Awake and OnDestroy.
void UiController::OnRefreshDiamond() { Counters::OnRefreshDiamond(*this); }
void UiController::AddDiamond(int diamond) { Counters::AddDiamond(*this, diamond); }
void UiController::OnRefreshStar() { Counters::OnRefreshStar(*this); }
void UiController::FlyDiamond(int addNum) { Counters::FlyDiamond(*this, addNum); }
// ---------------------------------------------------------------------------------------------
// Tower clock and hit-point bar

void UiController::RefreshTowerTime(float currentTime, float maxTime) {
    // The overrides in this and the next sections keep the BattleView signatures, so the battle
    // can drive the HUD without knowing BattleHud. A changed parameter has to change in the
    // interface too.
    BattleHud::RefreshTowerTime(*this, currentTime, maxTime);
}
void UiController::StopTowerTime() { BattleHud::StopTowerTime(*this); }
void UiController::updateTowerBlood(float rate, int count, int change, int bloodNum) {
    BattleHud::updateTowerBlood(*this, rate, count, change, bloodNum);
}
// ---------------------------------------------------------------------------------------------
// Level strips and combo

void UiController::updateBattleStage(int count, int stage) {
    BattleHud::updateBattleStage(*this, count, stage);
}
void UiController::updateBattleStageState(int level) {
    BattleHud::updateBattleStageState(*this, level);
}
void UiController::ShowHitCount(int count) { BattleHud::ShowHitCount(*this, count); }
// ---------------------------------------------------------------------------------------------
// Skill and slow-motion buttons

void UiController::ShowLaserProgress(float count) { BattleHud::ShowLaserProgress(*this, count); }
void UiController::ShowLaserBtn() { BattleHud::ShowLaserBtn(*this); }
void UiController::onLaserBtn() { BattleHud::onLaserBtn(*this); }
void UiController::onSLowBtn() { BattleHud::onSLowBtn(*this); }
// ---------------------------------------------------------------------------------------------
// Small panels

void UiController::OperateLockInput(bool islock) { Show(lockInput_, islock); }

void UiController::SetChestPopupState(std::shared_ptr<BattleBuff> battleBuff) {
    // The buff is handed over before the popup is activated, because activation can run the
    // popup's OnEnable, which should find the new buff and not the previous one. Without a popup
    // the buff is simply released.
    if (ChestPopup* popup = chestPopup.get()) {
        popup->battleBuff = std::move(battleBuff);
        popup->gameObject()->SetActive(true);
    }
}

void UiController::ShowUPgradePopup(int itemType) {
    if (UpgradePopup* popup = upgradePopup.get()) {
        // The same order as for the chest popup: first the data, then the activation.
        popup->itemType = itemType;
        popup->gameObject()->SetActive(true);
    }
}

void UiController::ShowItemGet(int _itemId, int Count) {
    HomeScreen::ShowItemGet(*this, _itemId, Count);
}
void UiController::UnlockItemClose() { HomeScreen::UnlockItemClose(*this); }
void UiController::onUpgradeBtn(int ItemType) { HomeScreen::onUpgradeBtn(*this, ItemType); }
// These four only switch a panel on; closing it is not done here.
void UiController::ShowShopPanel() { Show(shopPanel, true); }
void UiController::OnStageClick() { Show(stagePanel, true); }
void UiController::onSetBtn() { Show(settingPanel_, true); }
void UiController::openEurop() { Show(europeAgree_, true); }

void UiController::ShowWeaponUnlock(int itemId, std::function<void()> closed) {
    // The callback is handed to the notice or, without one, called before this method returns, so
    // a caller must be ready for it to run at once. An empty callback is checked first, since
    // calling it would throw.
    if (UnlockWeapon* notice = unlockWeapon.get())
        notice->Show(itemId, std::move(closed));
    else if (closed)
        closed();  // nothing to show it on: the level still ends
}

void UiController::OnBottomBtnClick(bool up) {
    // The upgrade panel is reached through its own Instance and not through a part found by
    // FindParts. When there is none the request is dropped, and the same holds for
    // loadCanoonUpgrade.
    if (AllShowPanel* upgrades = AllShowPanel::Instance()) upgrades->OnBottomBtnClick(up);
}

void UiController::loadCanoonUpgrade() {
    if (AllShowPanel* upgrades = AllShowPanel::Instance()) upgrades->loadCanoonUpgrade();
}

void UiController::ExitGame() {
    // Leaving the game is handled by the offline panel; without that panel this does nothing.
    if (OffLinePanel* panel = offLinePanel.get()) panel->ExitGame();
}

UiController* UiController::Current() {
    // Follows the battle manager's uiManager reference and does not search the scene, so a
    // controller the manager does not refer to is not found. Callers must handle null: TipMgr
    // falls back to a scene search, and UIClickSound leaves its source unset.
    GameAllManager* battle = Battle();
    return battle ? battle->uiManager.As<UiController>().get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Losing, reviving and winning

void UiController::EndGame() { RevivePanel::EndGame(*this); }
void UiController::gameFail(bool isFinish) { RevivePanel::gameFail(*this, isFinish); }
// Called by the RewardVideoState event and once directly from Start, so the same value may arrive
// twice in a row.
void UiController::OnRewardVideoState(bool ready) { RevivePanel::OnRewardVideoState(*this, ready); }
// Unlike the calls around it, this one passes no controller; a finished video reports back later
// through VedioPlayDone.
void UiController::onAdsReliveBtn() { RevivePanel::onAdsReliveBtn(); }
void UiController::resumeBattle() { RevivePanel::resumeBattle(*this); }
void UiController::onBuyReliveBtn() { RevivePanel::onBuyReliveBtn(*this); }
void UiController::onGiveUpBtn() { RevivePanel::onGiveUpBtn(*this); }
// Retrying is handled by HomeScreen, unlike the other buttons in this group.
void UiController::onRetryBtn() { HomeScreen::onRetryBtn(*this); }
void UiController::gameFinish(int _level, int _oldStar, int _curTime, int _oldMinTime) {
    RevivePanel::gameFinish(*this, _level, _oldStar, _curTime, _oldMinTime);
}
// ---------------------------------------------------------------------------------------------
// Rewards and sounds

void UiController::VedioPlayDone(Script::Utils::REWARD_TYPE _rtype) {
    RewardRouting::VedioPlayDone(*this, _rtype);
}
// The caller chooses the index here, whereas UIClickSound uses its own fixed index 13.
void UiController::PlayClickSound(int soundIndex) { Counters::PlayClickSound(*this, soundIndex); }
