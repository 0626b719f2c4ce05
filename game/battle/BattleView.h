#pragma once
// What the level run shows and asks of the interface, declared here so that the battle never
// depends on the interface: the interface controller implements it, and the scene's battle
// manager holds it as `uiManager`. A test may put its own view in place to watch the calls.
//
// Every call comes from the battle on the main thread, inside an engine callback or a routine.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "game/data/BattleBuff.h"

class BattleView : public engine::Component {
  public:
    // ---- the tower clock and the hit-point bar
    virtual void RefreshTowerTime(float currentTime, float maxTime) = 0;
    virtual void StopTowerTime() = 0;
    virtual void updateTowerBlood(float rate, int count, int change, int bloodNum) = 0;

    // ---- the level strips, the skill button and the combo
    virtual void updateBattleStage(int count, int stage) = 0;
    virtual void updateBattleStageState(int level) = 0;
    virtual void ShowLaserProgress(float count) = 0;
    virtual void ShowLaserBtn() = 0;
    virtual void ShowHitCount(int count) = 0;

    // ---- counters, input lock and popups
    virtual void updateDiamond() = 0;
    virtual void OperateLockInput(bool islock) = 0;
    virtual void SetChestPopupState(std::shared_ptr<BattleBuff> battleBuff) = 0;
    // The notice of a weapon the player just won; `closed` runs once it is dismissed (at once
    // when there is nothing to show it on).
    virtual void ShowWeaponUnlock(int itemId, std::function<void()> closed) = 0;

    // ---- the home upgrade panel: every shot lowers its cell; a won drone redraws it
    virtual void OnBottomBtnClick(bool up) { (void)up; }
    virtual void loadCanoonUpgrade() {}

    // ---- the end of a run
    virtual void EndGame() = 0;
    virtual void gameFail(bool isFinish) = 0;
    virtual void gameFinish(int _level, int _oldStar, int _curTime, int _oldMinTime) = 0;
    // Counters and strips redrawn from the player record (after a level ends).
    virtual void initUI() = 0;
    // The game scene is going away: the interface keeps what must outlive it.
    virtual void ExitGame() = 0;
};
