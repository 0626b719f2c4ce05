#pragma once
// Where earned rewarded videos go: each kind is reported and handed to the panel that pays it.
// The seams the advertising managers call are installed here for the controller.
// Part of the interface controller: it calls these with itself, and callers reach them through
// the controller's own methods.
#include "engine/routine/Routine.h"
#include "game/ads/REWARD_TYPE.h"

class UiController;

class RewardRouting {
  public:
    static void InstallAdsSeams(UiController& ui);
    static void VedioPlayDone(UiController& ui, Script::Utils::REWARD_TYPE _rtype);
    static void UninstallAdsSeams(UiController& ui);

  private:
    static void RouteReward(UiController& ui, Script::Utils::REWARD_TYPE type);
};
