// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/battle/TowerFloorData.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void TowerFloorData::Awake() {}
void TowerFloorData::onHitOn(float hitValue, bool Shake) {}
void TowerFloorData::stateChange() {}
void TowerFloorData::InitData(int setcount) {}
void TowerFloorData::Reset() {}
void TowerFloorData::jumpDown(float height) {}
void TowerFloorData::breakTower() {}
void TowerFloorData::shakeTower() {}
float TowerFloorData::getBloodRate() const { return {}; }
