/*
 * Finds the battle manager anew on each call, an installed one before the scene's own, and reaches
 * the cannon and the view through it, so a missing manager or member gives null, false or no
 * action.
 */
#include "game/battle/BattleReach.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleView.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"

namespace {

struct ReachState {
    engine::Ref<GameAllManager> installed;
};

ReachState& Shared() { return engine::StateResetWithEngine<ReachState>(); }

}  // namespace

GameAllManager* BattleReach::Manager() {
    if (GameAllManager* m = Shared().installed.get()) return m;
    return GameAllManager::Current();
}

BattleView* BattleReach::View() {
    GameAllManager* m = Manager();
    return m ? m->uiManager.get() : nullptr;
}

BulletsGun* BattleReach::Cannon() {
    GameAllManager* m = Manager();
    return m ? m->bullet.get() : nullptr;
}

bool BattleReach::CannonFiring() {
    BulletsGun* gun = Cannon();
    return gun && gun->GetGameState();
}

bool BattleReach::CannonShooting() {
    BulletsGun* gun = Cannon();
    return gun && gun->GetGameState() && !gun->pausing;
}

bool BattleReach::VideoReady() {
    if (GameAllManager* m = Manager()) return m->RewardVideoIsReady();
    return Script::Utils::ShowRewardedVideoManager2::Instance().RewardVideoIsReady();
}

void BattleReach::PauseBattle() {
    // The cannon ignores this unless it is firing and not yet paused, so pauses do not add up:
    // after two of them, one ResumeBattle lets it fire again. The tower clock is told each time.
    if (BulletsGun* gun = Cannon()) gun->pauseFire();
    if (GameAllManager* m = Manager()) m->changeTowerTimeState(true);
}

void BattleReach::ResumeBattle() {
    if (BulletsGun* gun = Cannon()) gun->resumeFire();
    if (GameAllManager* m = Manager()) m->changeTowerTimeState(false);
}

void BattleReach::Use(GameAllManager* manager) { Shared().installed = manager; }
