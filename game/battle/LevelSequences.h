#pragma once
// What ends a tower and a level, run on the battle manager: the rig's drive to the next tower,
// the settling of a won level, the victory effects before the finish panel, and the chest that
// gives a drone on the levels that unlock one. Each runs as the manager's own routine (started by
// name, so it stops with the manager).
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

class GameAllManager;

class LevelSequences {
  public:
    // From the cleared tower to the next one; firing starts again on arrival.
    static engine::Routine moveCam(GameAllManager& m);
    // The won level's effects, then the finish panel and the next level set up behind it.
    static engine::Routine finishGameEffect(GameAllManager& m, int pGameLevel);
    // The chest that gives the drone of `pGameLevel`, then its unlock notice; the level ends
    // once the notice is closed.
    static engine::Routine unlockPetGun(GameAllManager& m, int pGameLevel);

    // The last tower of a level fell: the level's record, the next level reached and paid, then
    // the drone's chest or the victory effects.
    static void SettleLastTower(GameAllManager& m);

  private:
    // Time and stars of the won level against its record (nothing without a record).
    static void SettleLevelRecord(GameAllManager& m);
    static engine::GameObject* SpawnEffect(GameAllManager& m, int index, engine::Transform* parent);
    static void PlayOnCannon(GameAllManager& m, int soundIndex, bool loop);
    static void StopCannonSound(GameAllManager& m);
    static void PlayOnCannonView(GameAllManager& m, const char* state);
};
