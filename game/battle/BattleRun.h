#pragma once
// The moment a battle starts, made exact: whatever happened before it (how long the rings turned
// on the home screen, what the menus drew from the random source), the battle begins from the
// same state. The random source is seeded with the battle's seed and every guard ring starts its
// turn afresh, so a battle is a function of its seed, its
// level, the weapons and the timed commands of the input seam.
#include <cstdint>
#include <functional>

class GameAllManager;

namespace BattleRun {

// Called as a level is built, before its first tower: picks the battle's seed and seeds the
// random source with it, so the tower looks the same whenever it is built with that seed.
void LevelBuilding();
// Called as the battle starts (the home screen gives way to the HUD): seeds the random source
// from the level's seed again, starts the fixed physics steps over, restarts the rings of the
// tower and the cannon and tells the listener.
void Begin(GameAllManager* battle);
// The seed of the next level built (a replay sets it); without one, LevelBuilding draws it from
// the random source, so a run with --seed plays the same battles.
void SetNextSeed(uint32_t seed);
// Frames from the level's build to the start of the battle under way: how far the tower had
// risen (a replay starts its battle as many frames after building the level).
int FramesSinceBuilt();
// The seed of the level built last (0 before the first).
uint32_t CurrentSeed();

// Why a tower was lost: its clock ran out, or a bullet met a guard and wrecked the cannon.
enum class Failure { TimeOut, Wreck };
// Called as a tower is lost, before the revive panel opens.
void Fail(Failure why);
// Why the last tower of the battle under way was lost (TimeOut before any loss).
Failure LastFailure();

// How the battle ends, for a listener (the recorder).
enum class End { Won, Lost };
struct Listener {
    std::function<void(uint32_t seed)> started;
    std::function<void(Failure why)> failed;
    std::function<void(End end, int seconds)> ended;
};
void SetListener(Listener listener);
// Called when the level is won (the finish panel opens) or given up, with the level's time in
// whole seconds.
void Finish(End end, int seconds);

}  // namespace BattleRun
