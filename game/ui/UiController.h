#pragma once
// The one component that owns the game scene's interface canvas ("Canvas/UiController" root):
// it finds its panels at creation, wires their buttons and moves the player between the home
// screen, the battle HUD, the revive panel and the finish panel. The battle pushes HUD updates
// into it through the view it implements; every finished rewarded video comes back through
// VedioPlayDone.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "game/ads/REWARD_TYPE.h"
#include "game/battle/BattleView.h"
#include "game/data/BattleBuff.h"
#include "game/data/User.h"
#include "game/ui/WarningVignette.h"

class FinishPanel;
class ChestPopup;
class UpgradePopup;
class UnlockWeapon;
class OffLinePanel;

class UiController : public engine::ComponentOf<UiController, BattleView> {
  public:
    // ---- panels and HUD parts, found under the controller's object at creation
    engine::Ref<engine::GameObject> startPanel;
    engine::Ref<engine::GameObject> battlePanel;
    engine::Ref<FinishPanel> finishPanel;
    engine::Ref<engine::GameObject> FailPanel;
    engine::Ref<engine::GameObject> relivePanel;
    engine::Ref<engine::GameObject> upgradePanel;
    engine::Ref<ChestPopup> chestPopup;
    engine::Ref<engine::GameObject> shopPanel;   // ShopPanel of a later panel set
    engine::Ref<engine::GameObject> stagePanel;  // StagePanel of a later panel set
    engine::Ref<UpgradePopup> upgradePopup;
    engine::Ref<UnlockWeapon> unlockWeapon;
    engine::Ref<engine::Animator> diamondAnimator;
    engine::Ref<engine::Text> diamondCount;
    engine::Ref<engine::Text> starCount;
    engine::Ref<engine::Image> countDown;
    engine::Ref<engine::GameObject> hitCount;
    engine::Ref<engine::Button> setButon;
    engine::Ref<engine::RectTransform> laserBtn;
    engine::Ref<engine::RectTransform> btimeBtn;
    engine::Ref<engine::Image> towerBlood;
    engine::Ref<engine::Image> towerBlood2;
    engine::Ref<engine::Image> towerTimeImage;
    engine::Ref<engine::Text> towerTimeText;
    engine::Ref<engine::Text> towerBloodText;
    engine::Ref<engine::Text> timeAniText;
    engine::Ref<engine::Text> currentStageText;
    engine::Ref<engine::Button> stageButton;
    engine::Ref<engine::GameObject> warningGo;
    WarningVignette warningVignette;  // shows and hides warningGo
    bool fireStart = false;
    float outCountDown = 0;
    float bulletTimeDown = 0;
    engine::RoutineHandle reliveCd;
    Script::Data::User* userData = nullptr;
    int nextColor = 0;
    engine::Ref<OffLinePanel> offLinePanel;
    bool towerTimeFirstReach = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void BattleStart();
    void ShowStartPanel();
    void initUI() override;
    void updateDiamond() override;
    void AddDiamond(int diamond);
    void FlyDiamond(int addNum);
    void RefreshTowerTime(float currentTime, float maxTime) override;
    void StopTowerTime() override;
    void updateTowerBlood(float rate, int count, int change, int bloodNum) override;
    void updateBattleStage(int count, int stage) override;
    void updateBattleStageState(int level) override;
    void ShowHitCount(int count) override;
    void ShowLaserBtn() override;
    void ShowLaserProgress(float count) override;
    void OperateLockInput(bool islock) override;
    void SetChestPopupState(std::shared_ptr<BattleBuff> battleBuff) override;
    void ShowUPgradePopup(int itemType);
    void ShowItemGet(int _itemId, int Count);
    void UnlockItemClose();
    void onUpgradeBtn(int ItemType);
    void ShowShopPanel();
    void EndGame() override;
    void gameFail(bool isFinish) override;
    void gameFinish(int _level, int _oldStar, int _curTime, int _oldMinTime) override;
    void resumeBattle();
    void VedioPlayDone(Script::Utils::REWARD_TYPE _rtype);
    void PlayClickSound(int soundIndex);
    void openEurop();
    void ShowWeaponUnlock(int itemId, std::function<void()> closed) override;
    void ExitGame() override;
    // The home upgrade panel's cell, as the battle asks for it.
    void OnBottomBtnClick(bool up) override;
    void loadCanoonUpgrade() override;

    // The controller of the scene's battle manager; null when there is none.
    static UiController* Current();

    // Button handlers (public so the scene and tests can reach them).
    void onRankBtn() {}
    void onNoAdsBtn() {}
    void onSetBtn();
    void onSLowBtn();
    void onLaserBtn();
    void onRetryBtn();
    void onGiveUpBtn();
    void onAdsReliveBtn();
    void onBuyReliveBtn();
    void OnStageClick();
    void OnRewardVideoState(bool ready);
    void OnRefreshStar();
    void OnRefreshDiamond();

  private:
    // The screens work on the controller's parts.
    friend class BattleHud;
    friend class Counters;
    friend class HomeScreen;
    friend class RevivePanel;
    friend class RewardRouting;

    float towerTimeNow_ = 0;       // the tower clock as last shown; the countdown digit follows it
    float towerSecondShown_ = -1;  // the whole second its text shows (-1: none yet)
    engine::TweenHandle diamondTweener;
    engine::TweenHandle starTweener;

    // Parts found at creation besides the declared fields.
    engine::Ref<engine::AudioSource> soundSource_;
    engine::Ref<engine::TouchButton> touchScreen_;
    engine::Ref<engine::GameObject> lockInput_;
    engine::Ref<engine::GameObject> unlockGun_;
    engine::Ref<engine::GameObject> settingPanel_;
    engine::Ref<engine::GameObject> europeAgree_;
    engine::Ref<engine::GameObject> reliveGiveUp_;  // relivePanel/confirm
    engine::Ref<engine::Image> reliveVideo_;        // relivePanel/confirm2
    engine::Ref<engine::Image> reliveProgress_;     // relivePanel/progress_bg/progress
    engine::Ref<engine::GameObject> flyText_;       // DiamondAni/fly_text
    bool seamsInstalled_ = false;
    bool listening_ = false;

    void FindParts();
    void WireButtons();
    void ListenToBattleInput();
};
