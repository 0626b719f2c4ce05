#pragma once
// The home screen: the level shown on it, the tap that starts a battle (the camera move and the
// wait for the tower), the way back from a battle, the weapon notices and the upgrade page.
// Part of the interface controller: it calls these with itself, and callers reach them through
// the controller's own methods.
#include "engine/routine/Routine.h"
#include "game/ads/REWARD_TYPE.h"

class UiController;

class HomeScreen {
  public:
    static void ShowStartPanel(UiController& ui);
    static void initUI(UiController& ui);
    static void BattleStart(UiController& ui);
    static void onRetryBtn(UiController& ui);
    static void ShowItemGet(UiController& ui, int _itemId, int Count);
    static void UnlockItemClose(UiController& ui);
    static void onUpgradeBtn(UiController& ui, int ItemType);

  private:
    static engine::Routine WaitForTowerThenFire();
    static void SetSkillIconToEquippedGun(UiController& ui);
};
