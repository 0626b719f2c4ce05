// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/battle/ChestMgr.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
ChestMgr* ChestMgr::Instance() { return {}; }
void ChestMgr::Awake() {}
void ChestMgr::OnEnable() {}
void ChestMgr::Update() {}
void ChestMgr::OnDestroy() {}
void ChestMgr::StartTimer() {}
void ChestMgr::OnTimerCallback() {}
void ChestMgr::SetChestActive(bool active) {}
void ChestMgr::OnChestClick() {}
void ChestMgr::OnBuffStart(std::shared_ptr<BattleBuff> battleBuff) {}
void ChestMgr::OnBuffEnd() {}
void ChestMgr::OnShowTooLongClose() {}
void ChestMgr::EndGame() {}
