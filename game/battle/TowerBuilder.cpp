// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/battle/TowerBuilder.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void TowerBuilder::Awake() {}
bool TowerBuilder::CreateTower(int id, bool isLast) { return {}; }
void TowerBuilder::clearTower() {}
int TowerBuilder::getCurrentFloorHp() const { return {}; }
void TowerBuilder::onHit(float attackValue, bool shake) {}
void TowerBuilder::DownTower(TowerFloorData* tower) {}
void TowerBuilder::shakeTower() {}
void TowerBuilder::SetTowerHp(int count) {}
void TowerBuilder::startBulletTime() {}
TowerFloorData* TowerBuilder::BottomPiece() const { return {}; }
