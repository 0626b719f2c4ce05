/*
 * Passes a tower's reports and questions on to the battle manager or the interface controller,
 * looked up through BattleReach on each call. No pointer is kept between calls, so this class
 * holds nothing that could go stale when either is replaced. Without a target a report does
 * nothing, and a question gets a fixed answer: null resources, no floor blood, level 1 or a
 * StopRotateBlocks of 0.
 */
#include "game/battle/TowerLinks.h"

#include "engine/core/Engine.h"
#include "game/battle/BattleReach.h"
#include "game/battle/BattleView.h"
#include "game/battle/GameAllManager.h"

namespace {

GameAllManager* Manager() { return BattleReach::Manager(); }
BattleView* Hud() { return BattleReach::View(); }

}  // namespace

std::shared_ptr<GameResConfig> TowerLinks::Res() {
    GameAllManager* m = Manager();
    return m ? m->res : nullptr;
}

std::optional<int> TowerLinks::GetFloorBlood() {
    if (GameAllManager* m = Manager()) return m->GetFloorBlood();
    return std::nullopt;
}

int TowerLinks::GetNowGameLevel() {
    GameAllManager* m = Manager();
    return m ? m->GetNowGameLevel() : 1;
}

void TowerLinks::SetHpLable(int count) {
    if (GameAllManager* m = Manager()) m->SetHpLable(count);
}

void TowerLinks::onFloorDown(TowerFloorData* piece) {
    if (GameAllManager* m = Manager()) m->onFloorDown(piece);
}

void TowerLinks::ShakeTower() {
    if (GameAllManager* m = Manager()) m->ShakeTower();
}

void TowerLinks::changeTowerTimeState(bool stop) {
    if (GameAllManager* m = Manager()) m->changeTowerTimeState(stop);
}

void TowerLinks::finishGame(bool isfail) {
    if (GameAllManager* m = Manager()) m->finishGame(isfail);
}

int TowerLinks::GetStopRotateBlocks() {
    GameAllManager* m = Manager();
    return m ? m->StopRotateBlocks : 0;
}

// Overwrites the value rather than adding to it, so a caller that counts must read it first.
void TowerLinks::SetStopRotateBlocks(int value) {
    if (GameAllManager* m = Manager()) m->StopRotateBlocks = value;
}

void TowerLinks::updateTowerBlood(float rate, int count, int change, int bloodNum) {
    if (BattleView* ui = Hud()) ui->updateTowerBlood(rate, count, change, bloodNum);
}

void TowerLinks::RefreshTowerTime(float currentTime, float maxTime) {
    if (BattleView* ui = Hud()) ui->RefreshTowerTime(currentTime, maxTime);
}
