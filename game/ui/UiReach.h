#pragma once
// The panels' way to the interface controller of the scene: the view the battle manager holds.
// Null without a battle manager or when its view is not the controller (a test's own view).
#include "game/battle/BattleReach.h"
#include "game/ui/UiController.h"

inline UiController* SceneUi() { return dynamic_cast<UiController*>(BattleReach::View()); }
