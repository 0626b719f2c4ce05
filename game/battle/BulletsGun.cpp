// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/battle/BulletsGun.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void BulletsGun::Awake() {}
void BulletsGun::Update() {}
void BulletsGun::StartFiring() {}
void BulletsGun::Reset(bool midStop) {}
void BulletsGun::ResetData(bool reloadGun) {}
void BulletsGun::ResetAtkData() {}
void BulletsGun::FreshBuffBattle() {}
bool BulletsGun::fireEnegyBall() { return {}; }
void BulletsGun::EnergyAnd() {}
void BulletsGun::StartErrorAmin(engine::Vec3 pos) {}
void BulletsGun::pauseFire() {}
void BulletsGun::resumeFire() {}
