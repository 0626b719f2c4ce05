#pragma once
// What the cannon and its bullets report to and read from: the battle manager of the scene, its
// interface controller, the struck tower pieces and the tutorial. Every call skips a missing
// manager or controller, so the cannon works alone. Tests put their own links in place to watch
// what the cannon reports.
#include <memory>

#include "game/battle/GameResConfig.h"
#include "game/framework/Seam.h"

class TowerBuilder;
class TowerFloorData;

// Get() is the links in use: the ones given to Use, else these, which reach the scene's battle
// manager.
class CannonLinks : public Quorl_Framework::Seam<CannonLinks> {
  public:
    virtual ~CannonLinks() = default;

    // ---- the battle manager
    virtual std::shared_ptr<GameResConfig> Res();
    virtual int getFinalCount();
    virtual int getFloorHP();
    virtual void BuffHurt(float hurt);
    virtual void changeTowerTimeState(bool stop);
    virtual void finishGame(bool isfail);

    // ---- the struck tower
    virtual void HitPiece(TowerFloorData& piece, float hitValue, bool shake);
    virtual void HitTower(TowerBuilder& tower, float attackValue, bool shake);

    // ---- the interface
    virtual void ShowLaserProgress(float fraction);
    virtual void ShowLaserBtn();
    virtual void ShowHitCount(int count);
    virtual void OperateLockInput(bool islock);
    // Raises or lowers the home upgrade panel's cell (every shot lowers it).
    virtual void OnBottomBtnClick(bool up);

    // ---- the laser tutorial (guide 4)
    virtual bool LaserGuideInProgress();
    virtual bool LaserGuideMayStart();
};
