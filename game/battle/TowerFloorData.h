#pragma once
// One piece of a tower's stack, a floor or the top: its hit points, its damage look, the tilt when
// hit, the drop when the piece below breaks and the crash when its own points run out.
#include "engine/core/Math.h"
#include "engine/render/MeshFilter.h"
#include "engine/routine/Routine.h"
#include "game/battle/OBTYPE.h"

class TowerFloorData : public engine::ComponentOf<TowerFloorData, ObjectDataBase> {
  public:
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
    float getBloodRate() const;
};
