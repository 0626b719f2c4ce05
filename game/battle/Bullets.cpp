// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/battle/Bullets.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void Bullets::Awake() {}
void Bullets::OnTriggerEnter(engine::Collider* other) {}
void Bullets::startFire(float bulletSpeed) {}
bool Bullets::isSafe() const { return {}; }
void Bullets::Reset() {}
