#pragma once
// The revive panel says why the tower was lost (the clock ran out, or a shot met a guard), and
// after a wreck it offers "Watch": the last seconds before the wreck play again at half speed,
// the camera behind the bullet that met the guard, and then the panel comes back with a fresh
// countdown. Watching changes nothing in the battle: the rings stand still meanwhile and take up
// their turn where they left it, the camera goes back where it was.
#include "game/battle/BattleRun.h"

class UiController;

namespace WreckWatch {

// Each frame of the kept seconds shows this many frames.
inline constexpr int kSlowFactor = 2;

// Wires the panel's "Watch" button (the controller calls it once).
void Wire(UiController& ui);
// Fills the panel for a tower lost by `why`.
void ShowCause(UiController& ui, BattleRun::Failure why);
// Plays the kept seconds (nothing when there are none or they already play).
void Watch(UiController& ui);
bool Watching();

}  // namespace WreckWatch
