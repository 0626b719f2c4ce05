// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/battle/BlockObject.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void BlockObject::Update() {}
bool BlockObject::CreateBlock(const Script::Data::Config::SoldierConfig* blockConf) { return {}; }
void BlockObject::Reset() {}
void BlockObject::StartBulletTime() {}
bool BlockObject::isStopRotate() const { return {}; }
