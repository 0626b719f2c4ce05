/*
 * Plays the timed scenes between towers and after a won level, and settles the win in the player's
 * profile. moveCam carries the rig from a cleared tower to the next and restarts the fire.
 * SettleLastTower books the win first and then starts one of two endings, finishGameEffect or
 * unlockPetGun, so the profile is already updated while the effects play. The coroutines share the
 * GameAllManager they are given and lock the input or hold isEnding until their scene is over.
 * Scene objects are kept as Refs across waits, because they may be gone when the coroutine
 * resumes.
 */
#include "game/battle/LevelSequences.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowInterstitialManager2.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/TowerBuilder.h"
#include "game/data/DataManager.h"
#include "game/data/ItemIds.h"
#include "game/data/LevelRules.h"
#include "game/data/ProfileRules.h"
#include "game/framework/EventMgr.h"

namespace {

using Script::Data::DataManager;
using Script::Data::LevelRules;
using namespace Script::Data::ItemIds;
using Script::Utils::FlurryTools;

FlurryTools& Flurry() { return FlurryTools::Instance(); }

// The rig stops this far in front of the next tower.
constexpr float kRigDistance = 17;
constexpr float kDriveSeconds = 0.8f;
constexpr float kTurnSeconds = 0.1f;
constexpr float kApproachSeconds = 1.0f;

constexpr int kTravelSound = 1;
constexpr int kVictorySound = 3;
constexpr int kVictorySparkle = 8;
constexpr int kClearBurst = 10;
constexpr int kChestTop = 8;

DataManager& Data() { return DataManager::Instance(); }

// The Ref is tested first, as the object may have been destroyed during a wait or never spawned.
void DestroyObject(const engine::Ref<engine::GameObject>& go) {
    if (go) engine::Destroy(go.get());
}

// The clamp lets callers run past t = 1: the result then rests on b.
engine::Vec3 Lerp(const engine::Vec3& a, const engine::Vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

engine::GameObject* LevelSequences::SpawnEffect(GameAllManager& m, int index,
                                                engine::Transform* parent) {
    // A missing resource list, parent or template gives null, and the callers carry on without the
    // effect.
    if (!m.res || !parent) return nullptr;
    const engine::GameObject* tmpl = GameResConfig::Entry(m.res->HitEffect, index).get();
    return tmpl ? engine::Instantiate(tmpl, parent) : nullptr;
}

void LevelSequences::PlayOnCannon(GameAllManager& m, int soundIndex, bool loop) {
    if (!Data().IsSoundOn() || !m.bullet || !m.res) return;
    auto* source = m.bullet->GetComponent<engine::AudioSource>();
    const auto clip = GameResConfig::Entry(m.res->sounds, soundIndex);
    if (!source || !clip) return;
    source->clip = clip;
    source->loop = loop;
    source->Play();
}

void LevelSequences::StopCannonSound(GameAllManager& m) {
    if (!m.bullet) return;
    if (auto* source = m.bullet->GetComponent<engine::AudioSource>()) {
        source->Stop();
        source->loop = false;
    }
}

void LevelSequences::PlayOnCannonView(GameAllManager& m, const char* state) {
    if (!m.bullet || !m.bullet->canoonView) return;
    if (auto* animator = m.bullet->canoonView->GetComponentInChildren<engine::Animator>(true))
        animator->Play(state);
}

engine::Routine LevelSequences::moveCam(GameAllManager& m) {
    if (m.uiManager) m.uiManager->StopTowerTime();
    float wt = 0;
    const int level = m.gameLevel;
    engine::Ref<TowerBuilder> from = m.Slot(m.idx);
    engine::Ref<TowerBuilder> to = m.Slot(m.idx + 1);
    engine::Ref<engine::Transform> rig = m.Rig();
    const engine::Vec3 start = rig ? rig->position() : engine::Vec3(0);
    // The stop lies behind the next tower along its facing: a tower at z 50 facing +z gives z 33.
    // Without a next tower the rig's end is its start.
    const engine::Vec3 end =
        to ? to->transform()->position() - kRigDistance * to->transform()->forward() : start;

    if (m.bullet) m.bullet->Reset(true);
    Script::Utils::ShowInterstitialManager2::Instance().ShowInterstitialBetweenTowers(
        static_cast<int>(m.towers.size()), level);

    PlayOnCannon(m, kTravelSound, true);
    engine::Ref<engine::GameObject> burst =
        SpawnEffect(m, kClearBurst, from ? from->transform() : nullptr);

    co_await engine::WaitForSeconds{0.1f};
    PlayOnCannonView(m, "move");

    const engine::Vec3 cleared = from ? from->transform()->position() : start;
    // Position is set before the time advances, so the last frame drawn can fall a little short of
    // the tower. The approach below begins from the exact `cleared` point and takes up the
    // difference.
    while (wt <= kDriveSeconds) {
        if (rig) rig->setPosition(Lerp(start, cleared, wt / kDriveSeconds));
        wt += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }

    DestroyObject(burst);
    wt = 0;
    const engine::Quat fromTurn = from ? from->transform()->rotation() : engine::Quat(1, 0, 0, 0);
    const engine::Quat toTurn = to ? to->transform()->rotation() : fromTurn;
    while (wt < kTurnSeconds) {
        // Time advances first here, so the final pass reaches or passes kTurnSeconds and the cap
        // at 1 leaves the rig exactly on toTurn.
        wt += engine::Time::deltaTime();
        if (rig) rig->setRotation(glm::slerp(fromTurn, toTurn, std::min(1.0f, wt / kTurnSeconds)));
        co_await engine::NextFrame{};
    }

    // The index moves on only now, after the turn; the build, the floor display and the allowance
    // below all work from the new value.
    ++m.idx;
    m.BuildTower(m.idx);
    m.RefreshFloorHP();
    wt = 0;

    while (wt < kApproachSeconds) {
        // Progress is measured against kDriveSeconds, so the rig arrives after 0.8 s and the clamp
        // in Lerp holds it at `end` for the rest of the one-second loop.
        if (rig) rig->setPosition(Lerp(cleared, end, wt / kDriveSeconds));
        wt += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }

    StopCannonSound(m);
    PlayOnCannonView(m, "idle");
    m.SetAllowance(LevelRules::TowerAllowance(level, m.idx, m.NeedTimeOf(m.idx)));
    m.isEnding = false;

    co_await engine::WaitForSeconds{1.1f};
    m.startFire();
}

// Ending of a won level without a drone to give. pGameLevel is the level just won, since
// m.gameLevel has already moved on to the next.
engine::Routine LevelSequences::finishGameEffect(GameAllManager& m, int pGameLevel) {
    if (m.uiManager) m.uiManager->OperateLockInput(true);
    if (m.bullet) m.bullet->Reset(false);
    if (m.uiManager) m.uiManager->updateDiamond();

    TowerBuilder* tower = m.CurrentTower();
    engine::Transform* slot = tower ? tower->transform() : nullptr;
    engine::Ref<engine::GameObject> burst = SpawnEffect(m, kClearBurst, slot);
    engine::Ref<engine::GameObject> sparkle = SpawnEffect(m, kVictorySparkle, slot);
    engine::Ref<engine::GameObject> cannonSparkle =
        SpawnEffect(m, kVictorySparkle, m.bullet ? m.bullet->transform() : nullptr);
    PlayOnCannon(m, kVictorySound, false);

    co_await engine::WaitForSeconds{2.5f};
    StopCannonSound(m);

    // The three values were left by SettleLevelRecord and must be shown before they are cleared.
    // Clearing matters because a level without a record leaves that method early and would
    // otherwise show this level's numbers.
    if (m.uiManager) m.uiManager->gameFinish(pGameLevel, m.lateStar, m.lateTime, m.lastMinTime);
    m.lateStar = 0;
    m.lateTime = 0;
    m.lastMinTime = 0;

    // The next level stands ready behind the finish panel.
    m.ResetScene();
    m.ResetGame();

    DestroyObject(burst);
    DestroyObject(sparkle);
    DestroyObject(cannonSparkle);
    if (m.uiManager) m.uiManager->OperateLockInput(false);
    if (m.uiManager) m.uiManager->initUI();
    m.isEnding = false;
}

// Ending of a win that gives a drone: opens a chest on the last tower, equips the drone and saves
// it. The level ends through unlockDone, called from the unlock panel or directly when there is no
// interface.
engine::Routine LevelSequences::unlockPetGun(GameAllManager& m, int pGameLevel) {
    if (m.uiManager) m.uiManager->OperateLockInput(true);
    if (m.bullet) m.bullet->Reset(false);

    TowerBuilder* tower = m.CurrentTower();
    engine::Ref<engine::GameObject> chest;
    if (m.res && tower)
        if (const engine::GameObject* tmpl =
                GameResConfig::Entry(m.res->towerTops, kChestTop).get())
            chest = engine::Instantiate(tmpl, tower->transform());
    // The chest is only for show: if its template or the tower is missing, the drone is still
    // given below.
    if (chest) {
        if (engine::Transform* box = chest->transform()->Find("box"))
            if (auto* animator = box->gameObject()->GetComponent<engine::Animator>())
                animator->Play("open");
        if (engine::Transform* glow = chest->transform()->Find("effect_glow"))
            glow->gameObject()->SetActive(true);
    }

    auto& user = Data().User();
    // SettleLastTower comes here for level 1 or level 5, so anything but 1 means the bombing
    // drone.
    const int n = pGameLevel == 1 ? kArmedDrone : kBombingDrone;
    if (n == kArmedDrone)
        user.pet1NowId = n;
    else
        user.pet2NowId = n;
    if (chest && m.res)
        if (engine::Transform* holder = chest->transform()->Find("box/Bone008/Dummy001"))
            if (const auto* item = Data().GetItemConfig(n))
                if (const engine::GameObject* model =
                        GameResConfig::Entry(m.res->cannoons, item->shopModel).get())
                    engine::Instantiate(model, holder);
    Data().updateItemLevel(n, 1);
    // Saved before the wait, so leaving during the animation does not cost the player the drone.
    Data().UpdateUser();

    co_await engine::WaitForSeconds{2.5f};
    if (m.uiManager) m.uiManager->OperateLockInput(false);
    // The panel may call back later, when the manager is gone; the Ref makes the call do nothing
    // then.
    const engine::Ref<GameAllManager> self = &m;
    auto done = [self, pGameLevel] {
        if (self) self->unlockDone(pGameLevel);
    };
    if (m.uiManager)
        m.uiManager->ShowWeaponUnlock(n, done);
    else
        done();  // nobody to show the unlock: the level still ends
    if (m.uiManager) m.uiManager->loadCanoonUpgrade();
    DestroyObject(chest);
}

// ---------------------------------------------------------------- settling a won level

void LevelSequences::SettleLastTower(GameAllManager& m) {
    const int level = m.gameLevel;
    const int count = static_cast<int>(m.towers.size());
    Flurry().FlurryLogEvent(FlurryTools::LevelEvent(level));
    Flurry().FlurryLogEvent(FlurryTools::Diamond_num, FlurryTools::KEY_get, 5);
    // Adds the last tower's time to the level's: towerMaxTime 30 with towerTime 12 adds 18.
    m.levelTime += m.towerMaxTime - m.towerTime;
    // Must run before gameLevel is raised and with levelTime complete, as it reads both.
    SettleLevelRecord(m);

    auto& user = Data().User();
    const int next = level + 1;
    m.gameLevel = next;
    // The record stops at the furthest level the game counts to; play itself goes on.
    if (user.chapter < next) user.chapter = std::min(next, Script::Data::ProfileRules::kMaxChapter);
    user.diamaond =
        Script::Data::ProfileRules::AddToCount(user.diamaond, LevelRules::LevelWinDiamonds(next));
    Data().UpdateUser();
    // Gives the next level an empty record, because SettleLevelRecord stores nothing for a level
    // that has none.
    if (!Data().GetUserLevelData(next)) Data().UpdateUserLevelStar(next, 0, 0);

    if (TowerBuilder* tower = m.CurrentTower()) tower->clearTower();
    if (m.uiManager) m.uiManager->updateBattleStage(count, count);
    if (m.uiManager) m.uiManager->EndGame();

    // Winning level 1 makes next 2, winning level 5 makes it 6. A drone slot already filled, as on
    // a replay, leads to the ordinary ending.
    const bool droneDue = (next == 6 && user.pet2NowId <= 0) || (next == 2 && user.pet1NowId <= 0);
    if (droneDue)
        m.StartCoroutine("unlockPetGun", LevelSequences::unlockPetGun(m, next - 1));
    else
        m.StartCoroutine("finishGameEffect", LevelSequences::finishGameEffect(m, next - 1));
    Flurry().BattleWin(Data().User().chapter);
}

void LevelSequences::SettleLevelRecord(GameAllManager& m) {
    const int level = m.gameLevel;
    const Script::Data::UserLevelData* record = Data().GetUserLevelData(level);
    if (!record) return;
    // Copied out before the record is rewritten at the end, so the old values remain for
    // comparison and for the finish panel.
    const int storedTime = record->minTime;
    const int storedStars = record->stars;
    const int runTime = static_cast<int>(std::ceil(m.levelTime));
    // A stored time of 0 means none yet. With levelTime 41.2 the run counts as 42: a stored 41 is
    // kept, a stored 50 gives way to 42.
    const int kept =
        storedTime > 0 && static_cast<float>(storedTime) < m.levelTime ? storedTime : runTime;
    // A record whose stars outrank its time (an older star rule) keeps its stars.
    const int stars = std::max(m.getLevelStars(kept), storedStars);
    // lateStar and lastMinTime hold the earlier record, while lateTime holds this run, even when
    // it was slower.
    m.lateStar = storedStars;
    m.lateTime = runTime;
    m.lastMinTime = storedTime;
    if (stars > storedStars) {
        auto& user = Data().User();
        // Only the gain is paid out: going from 1 star to 3 adds 2 to both counts, and a repeat
        // with no more stars adds nothing.
        user.starsNow = Script::Data::ProfileRules::AddToCount(user.starsNow, stars - storedStars);
        user.starsTotal =
            Script::Data::ProfileRules::AddToCount(user.starsTotal, stars - storedStars);
        Quorl_Framework::EventMgr::Dispatch(Quorl_Framework::EventType::RefreshStar);
    }
    Data().UpdateUserLevelStar(level, kept, stars);
}
