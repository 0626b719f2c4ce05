/*
 * Passes the cannon's reports and questions on to the scene's battle manager, its interface, the
 * struck tower and the tutorial. The manager and the interface are looked up through BattleReach
 * on each call and not stored here. Without a manager the questions answer null or zero, and the
 * reports are dropped.
 */
#include "game/battle/CannonLinks.h"

#include "engine/core/Engine.h"
#include "game/battle/BattleReach.h"
#include "game/battle/BattleView.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/GuideManager.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"

namespace {

GameAllManager* Manager() { return BattleReach::Manager(); }
BattleView* Hud() { return BattleReach::View(); }

}  // namespace

// Null without a manager, so callers must test it before use. The shared pointer keeps the
// resources alive while the caller holds it.
std::shared_ptr<GameResConfig> CannonLinks::Res() {
    GameAllManager* m = Manager();
    return m ? m->res : nullptr;
}

// Zero may also mean that there is no manager.
int CannonLinks::getFinalCount() {
    GameAllManager* m = Manager();
    return m ? m->getFinalCount() : 0;
}

int CannonLinks::getFloorHP() {
    GameAllManager* m = Manager();
    return m ? m->getFloorHP() : 0;
}

void CannonLinks::BuffHurt(float hurt) {
    if (GameAllManager* m = Manager()) m->BuffHurt(hurt);
}

void CannonLinks::changeTowerTimeState(bool stop) {
    if (GameAllManager* m = Manager()) m->changeTowerTimeState(stop);
}

void CannonLinks::finishGame(bool isfail) {
    if (GameAllManager* m = Manager()) m->finishGame(isfail);
}

void CannonLinks::HitPiece(TowerFloorData& piece, float hitValue, bool shake) {
    // A bullet may strike a piece's own collider rather than the tower's: the HUD bar follows
    // that hit as it follows one on the tower (the piece may be gone after it).
    const engine::Ref<TowerBuilder> tower = piece.GetComponentInParent<TowerBuilder>();
    // The tower is found before the hit, while the piece is surely there, and read back through
    // its Ref afterwards. The piece must not be touched below this line.
    piece.onHitOn(hitValue, shake);
    if (TowerBuilder* t = tower.get()) t->ShowHitOnBar();
}

void CannonLinks::HitTower(TowerBuilder& tower, float attackValue, bool shake) {
    tower.onHit(attackValue, shake);
}

void CannonLinks::ShowLaserProgress(float fraction) {
    if (BattleView* ui = Hud()) ui->ShowLaserProgress(fraction);
}

void CannonLinks::ShowLaserBtn() {
    if (BattleView* ui = Hud()) ui->ShowLaserBtn();
}

void CannonLinks::ShowHitCount(int count) {
    if (BattleView* ui = Hud()) ui->ShowHitCount(count);
}

void CannonLinks::OperateLockInput(bool islock) {
    if (BattleView* ui = Hud()) ui->OperateLockInput(islock);
}

void CannonLinks::OnBottomBtnClick(bool up) {
    if (BattleView* ui = Hud()) ui->OnBottomBtnClick(up);
}

// The tutorial questions go straight to the GuideManager singleton and need no battle manager.
bool CannonLinks::LaserGuideInProgress() { return GuideManager::Instance().LaserGuideInProgress(); }

bool CannonLinks::LaserGuideMayStart() {
    return GuideManager::Instance().CheckCouldGuideStart(GuideManager::kLaserGuide);
}
