#pragma once
// What a bought weapon level shows in the world: the level-up words rising over the weapon.

class UpgradeCellEffects {
  public:
    static constexpr int kUpgradeSound = 15;

    // Copies the battle manager's "canoonCtrl/level_up" under the cannon (type 1) or a drone
    // (types 2 and 3) with "level_up" and "attack_add" (+coefficient); both lines rise for
    // 1.5 s and the copy goes. Skipped without the template or the weapon.
    static void ShowLevelUp(int itemType, int coefficient);
};
