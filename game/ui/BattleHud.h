#pragma once
// The battle HUD: the tower clock and its last-ten-seconds warning, the hit-point bar, the level
// strips, the combo, the skill (laser) and slow-motion buttons.
// Part of the interface controller: it calls these with itself, and callers reach them through
// the controller's own methods.
#include "engine/routine/Routine.h"
#include "game/ads/REWARD_TYPE.h"

class UiController;

class BattleHud {
  public:
    static void RefreshTowerTime(UiController& ui, float currentTime, float maxTime);
    static void StopTowerTime(UiController& ui);
    static void updateTowerBlood(UiController& ui, float rate, int count, int change, int bloodNum);
    static void updateBattleStage(UiController& ui, int count, int stage);
    static void updateBattleStageState(UiController& ui, int level);
    static void ShowHitCount(UiController& ui, int count);
    static void ShowLaserProgress(UiController& ui, float count);
    static void ShowLaserBtn(UiController& ui);
    static void onLaserBtn(UiController& ui);
    static void onSLowBtn(UiController& ui);
    // The combo's pop and fade and the slow-motion cool-down, each frame.
    static void Tick(UiController& ui);

  private:
    static void ShowClockSecond(UiController& ui, float currentTime);
    static engine::Routine PlayTowerTimeAni(UiController& ui);
    static void StopTowerTimeAni(UiController& ui);
};
