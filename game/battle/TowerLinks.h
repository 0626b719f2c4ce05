#pragma once
// Where a tower, its pieces and its guard rings report to and read from: the battle manager of
// the scene and its interface controller. Every call skips a missing manager or controller, so a
// tower works alone. Tests put their own links in place to watch what a tower reports.
#include <memory>
#include <optional>

#include "game/battle/GameResConfig.h"
#include "game/framework/Seam.h"

class TowerFloorData;

// Get() is the links in use: the ones given to Use, else these, which reach the scene's battle
// manager.
class TowerLinks : public Quorl_Framework::Seam<TowerLinks> {
  public:
    virtual ~TowerLinks() = default;

    // ---- the battle manager
    virtual std::shared_ptr<GameResConfig> Res();
    // The level-scaled floor hit points; none without a manager.
    virtual std::optional<int> GetFloorBlood();
    virtual int GetNowGameLevel();
    virtual void SetHpLable(int count);
    virtual void onFloorDown(TowerFloorData* piece);
    virtual void ShakeTower();
    virtual void changeTowerTimeState(bool stop);
    virtual void finishGame(bool isfail);
    virtual int GetStopRotateBlocks();
    virtual void SetStopRotateBlocks(int value);

    // ---- the interface
    virtual void updateTowerBlood(float rate, int count, int change, int bloodNum);
    virtual void RefreshTowerTime(float currentTime, float maxTime);
};
