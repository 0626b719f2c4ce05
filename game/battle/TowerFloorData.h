#pragma once
// One piece of a tower's stack, a floor or the top: its hit points, its damage look, the tilt when
// hit, the drop when the piece below breaks and the crash when its own points run out.
#include "engine/core/Math.h"
#include "engine/render/MeshFilter.h"
#include "engine/routine/Routine.h"
#include "game/battle/OBTYPE.h"

class GameResConfig;

class TowerFloorData : public engine::ComponentOf<TowerFloorData, ObjectDataBase> {
  public:
    static constexpr int kChestViewId = 52;
    // Where a broken piece falls to, below its tower.
    static constexpr engine::Vec3 kCrashPoint{0, -4, 0};

    int count = 10;
    float healthValue = 10;
    int countBase = 10;
    int viewId = 0;  // 0-43 floors (towerSamples), 44-52 tops (44 + towerTops index)
    engine::Vec3 basePos;
    engine::Ref<engine::MeshFilter> towerMesh;
    int floorState = 1;  // 1 intact, 2 damaged, 3 badly damaged

    void Awake() override;

    void onHitOn(float hitValue, bool Shake);
    void stateChange();
    void InitData(int setcount);
    void Reset();
    void jumpDown(float height);
    void breakTower();
    void shakeTower();
    // Parks enough crash effects for floors that break every `breakInterval` seconds.
    static void PrefillCrashEffects(const GameResConfig& res, float breakInterval);
    float getBloodRate() const;

    // Whether its hit points ran out (it is crashing or gone).
    bool broken() const { return broken_; }

  private:
    // The mesh of the model that the damage looks swap (a top's is under its child "top").
    engine::MeshFilter* FindModelMesh() const;
    engine::Routine downAnim(float height);
    engine::Routine Crash();
    engine::Routine Tilt(float degrees);

    bool broken_ = false;
    bool dropping_ = false;
    engine::Vec3 dropTarget_{0, 0, 0};
};
