#pragma once
// The end of a run: the revive panel (its countdown, the video and diamond revives, giving up)
// and the finish panel of a won level.
// Part of the interface controller: it calls these with itself, and callers reach them through
// the controller's own methods.
#include "engine/routine/Routine.h"
#include "game/ads/REWARD_TYPE.h"

class UiController;

class RevivePanel {
  public:
    static void EndGame(UiController& ui);
    static void gameFail(UiController& ui, bool isFinish);
    static void OnRewardVideoState(UiController& ui, bool ready);
    static void onAdsReliveBtn();
    static void resumeBattle(UiController& ui);
    // A fresh countdown on the open panel (after watching the wreck again).
    static void RestartCountdown(UiController& ui);
    static void onBuyReliveBtn(UiController& ui);
    static void onGiveUpBtn(UiController& ui);
    static void gameFinish(UiController& ui, int _level, int _oldStar, int _curTime,
                           int _oldMinTime);

  private:
    static engine::Routine ReliveCountdown(UiController& ui);
};
