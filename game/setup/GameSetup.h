#pragma once
// Makes the whole program ready to load its scenes: the engine's types and loaders, the game's
// component types, the stand-ins of the outside libraries (Android classes, the publisher's SDK,
// the ad network) and the remote-settings path from the SDK to the game data. Idempotent.
void SetupGame();
