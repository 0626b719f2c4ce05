#pragma once
// The diamond and star counters at the top of the screen: they follow the player record; a gain
// flies up beside the diamonds with its sound.
// Part of the interface controller: it calls these with itself, and callers reach them through
// the controller's own methods.
#include "engine/routine/Routine.h"
#include "game/ads/REWARD_TYPE.h"

class UiController;

class Counters {
  public:
    static void OnRefreshDiamond(UiController& ui);
    static void AddDiamond(UiController& ui, int diamond);
    static void OnRefreshStar(UiController& ui);
    static void FlyDiamond(UiController& ui, int addNum);
    static void PlayClickSound(UiController& ui, int soundIndex);
};
