#pragma once
// The one way out of a run, whichever way it ends (the window closed, the headless frames or the
// bot's levels done, a scenario played, the game asking to quit).

namespace gapshot {

// Sends the quit notice, destroys every object of the scene (each component's OnDestroy runs:
// the battle manager writes what the player changed and records the time of leaving), then
// saves the preferences. The engine is empty afterwards; a new start may build it again.
void QuitGame();

}  // namespace gapshot
