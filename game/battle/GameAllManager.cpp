/*
 * Runs a level as a row of towers, where entry i of towers stands in slot i of builders and idx
 * marks the one being played. Start lays out the scene and then resets the run with the clock
 * stopped; startFire lets the clock go and Update counts it down, ending the run as a loss at
 * zero. A cleared tower goes through finishGame(false), which pays for it and starts the moveCam
 * routine, or settles the level if it was the last. floorHP is a stored copy, so steps that change
 * the tower refresh it afterwards.
 */
#include "game/battle/GameAllManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowInterstitialManager2.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleRun.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/LevelSequences.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"
#include "game/data/DataManager.h"
#include "game/data/ItemIds.h"
#include "game/data/LevelRules.h"
#include "game/data/ProfileRules.h"
#include "game/framework/EventMgr.h"
#include "game/framework/FPSCounter.h"
#include "game/framework/SceneInstance.h"
#include "plugins/ads/IronSource.h"

namespace {

using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Script::Data::DataManager;
using Script::Data::LevelRules;
using namespace Script::Data::ItemIds;
using Script::Utils::FlurryTools;

constexpr float kReviveBonus = 10;

// Local positions that ResetGame gives back to the cannon's parent and to the camera, since a run
// moves the rig along the towers.
const engine::Vec3 kRigHome{0, 0, 1};
const engine::Vec3 kHomeCamera{0, 3.17f, -7.23f};

DataManager& Data() { return DataManager::Instance(); }
FlurryTools& Flurry() { return FlurryTools::Instance(); }

std::string SecondsText(float seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

}  // namespace

// ---------------------------------------------------------------- the instance

GameAllManager* GameAllManager::Instance() {
    // A manager created below starts without bullet, builders, uiManager or res, so methods have
    // to cope with each of them being null.
    if (GameAllManager* m = Current()) return m;
    auto* go = engine::GameObject::Create("GameAllManager");
    return go->AddComponent<GameAllManager>();
}

GameAllManager* GameAllManager::Current() {
    // Registration happens in Awake, so a manager whose Awake has not run yet is found by the
    // search instead.
    if (GameAllManager* m = Quorl_Framework::SceneInstance<GameAllManager>::Get()) return m;
    return engine::FindObjectOfType<GameAllManager>(true);
}

// ---------------------------------------------------------------- engine calls

void GameAllManager::Awake() { Quorl_Framework::SceneInstance<GameAllManager>::TakeIfFree(this); }

void GameAllManager::Start() {
    const bool debug = engine::Application::isDebugBuild();
    if (FPSCounter* counter = engine::FindObjectOfType<FPSCounter>(true))
        counter->SetEnabled(debug);
    else if (debug)
        gameObject()->AddComponent<FPSCounter>();

    // The start scene makes sure of a level of at least 1; a scene run on its own may not.
    gameLevel = std::max(1, Data().User().chapter);
    // The order matters: ResetScene places the slots and fills grounds, and ResetGame then builds
    // the first tower and shows or hides those road pieces.
    ResetScene();
    ResetGame();
    StartCoroutine("RewardVideoPoll", RewardVideoPoll());
}

void GameAllManager::Update() {
    if (ttpause) return;
    if (towerTime > 0) TowerTime(towerTime - engine::Time::deltaTime());
    // A second test rather than an else, so the frame that crosses zero also ends the run: 0.01 s
    // left less a 0.02 s frame gives -0.01, which is set to 0 and fails at once. finishGame(true)
    // sets ttpause, which keeps the next frame from failing the run again.
    if (towerTime <= 0) {
        TowerTime(0);
        BattleRun::Fail(BattleRun::Failure::TimeOut);
        finishGame(true);
    }
}

void GameAllManager::OnDestroy() {
    Data().Exit();
    if (uiManager) uiManager->ExitGame();
    Quorl_Framework::SceneInstance<GameAllManager>::Release(this);
}

void GameAllManager::OnApplicationPause(bool paused) {
    plugins::ads::IronSource::Agent().onApplicationPause(paused);
}

void GameAllManager::TowerTime(float value) {
    towerTime = value;
    if (uiManager) uiManager->RefreshTowerTime(towerTime, towerMaxTime);
}

// ---------------------------------------------------------------- the level

void GameAllManager::ResetScene() {
    const int level = gameLevel;
    engine::GameObject* env = engine::GameObject::Find("env");
    engine::GameObject* scene = nullptr;
    if (env) {
        for (engine::Transform* child : env->transform()->children())
            engine::Destroy(child->gameObject());
        // Environments are numbered from 1 and the list from 0. With no template scene stays null,
        // and the level gets no road pieces.
        if (res)
            if (const engine::GameObject* tmpl =
                    GameResConfig::Entry(res->scences, LevelRules::EnvironmentOfLevel(level) - 1)
                        .get())
                scene = engine::Instantiate(tmpl, env->transform());
    }

    if (TowerBuilder* first = Slot(0)) {
        // posDefine is looked up beside the slots' common parent; its children, in order, are the
        // places for slots 0, 1, 2 and so on.
        engine::Transform* slots = first->transform()->parent();
        engine::Transform* world = slots ? slots->parent() : nullptr;
        if (engine::Transform* posDefine = world ? world->Find("posDefine") : nullptr) {
            // Even levels lay the road out mirrored left to right.
            posDefine->setLocalScale(level % 2 == 0 ? engine::Vec3(-1, 1, 1)
                                                    : engine::Vec3(1, 1, 1));
            for (int i = 0; i < static_cast<int>(builders.size()); ++i) {
                TowerBuilder* slot = builders[i].get();
                // Slots beyond the last place stay where they are. The places are read after the
                // mirroring above, so their positions already include it.
                if (!slot || i >= posDefine->childCount()) continue;
                const engine::Transform* place = posDefine->GetChild(i);
                slot->transform()->setPosition(place->position());
                slot->transform()->setRotation(place->rotation());
            }
        }
    }

    // Emptied even when no new environment was made, because the old pieces were destroyed with
    // the old one. The order of the road's children must match the tower order, as ShowSlots goes
    // by index.
    grounds.clear();
    if (engine::Transform* road = scene ? scene->transform()->Find("road") : nullptr)
        for (engine::Transform* piece : road->children())
            grounds.emplace_back(piece->gameObject());
}

void GameAllManager::ResetGame() {
    const int level = gameLevel;
    Script::Utils::ShowRewardedVideoManager2::Instance().LoadRewardVideo();
    Script::Utils::ShowInterstitialManager2::Instance().LoadInterstitialViedo();

    // Clears every slot, not just those the new level needs, since the level before may have had
    // more towers.
    for (const auto& slot : builders)
        if (slot) slot->clearTower();
    BattleRun::LevelBuilding();
    // Must be 0 before RefreshFloorHP below, which reads the tower at idx.
    idx = 0;
    // Holds the clock while the player has not started; startFire releases it.
    ttpause = true;

    if (engine::Transform* rig = Rig()) {
        rig->setLocalPosition(kRigHome);
        rig->setLocalRotation(engine::Quat(1, 0, 0, 0));
    }

    // A chapter without data gives an empty list: the error is logged, no tower is built, floorHP
    // becomes 0 if slot 0 is empty too, and ShowSlots(0) hides the whole row.
    towers = Data().GetTowerChaper(LevelRules::ChapterOfLevel(level)).value_or(std::vector<int>{});
    if (towers.empty()) engine::Debug::LogError("无法获取数据！！！");

    // Also a level of one tower builds its first tower as not-last.
    if (!towers.empty())
        if (TowerBuilder* slot = Slot(0)) slot->CreateTower(towers[0], false);
    RefreshFloorHP();

    ShowSlots(static_cast<int>(towers.size()));

    if (uiManager) {
        uiManager->updateBattleStage(static_cast<int>(towers.size()), 0);
        uiManager->updateBattleStageState(level);
    }
    // Buffs collected in the last run must not carry over into this one.
    Data().GameBuff.clear();
    if (uiManager) uiManager->ShowLaserProgress(0);

    // Back to 0 so that startFire adds no revive time to the new run.
    reliveTime = 0;
    SetAllowance(LevelRules::TowerAllowance(level, 0, NeedTimeOf(0)));
    levelTime = 0;

    if (engine::GameObject* cam = MainCamera()) {
        cam->transform()->setLocalPosition(kHomeCamera);
        cam->transform()->setLocalRotation(engine::Quat(1, 0, 0, 0));
    }
}

void GameAllManager::ShowSlots(int count) {
    // Three towers show pieces and slots 0 to 2 and hide the rest; hiding is explicit because an
    // earlier level may have shown them.
    for (int i = 0; i < static_cast<int>(grounds.size()); ++i)
        if (engine::GameObject* piece = grounds[i].get()) piece->SetActive(i < count);
    for (int i = 0; i < static_cast<int>(builders.size()); ++i)
        if (TowerBuilder* slot = builders[i].get()) slot->gameObject()->SetActive(i < count);
}

bool GameAllManager::BuildTower(int index) {
    if (index < 0 || index >= static_cast<int>(towers.size())) return false;
    TowerBuilder* slot = Slot(index);
    if (!slot) {
        // Unlike an index outside the list, which fails quietly, this means the level's data asks
        // for more towers than the scene has slots.
        engine::Debug::LogError("no tower slot " + std::to_string(index) + " for tower " +
                                std::to_string(towers[index]));
        return false;
    }
    // The second argument marks the level's last tower: of three towers, index 2 gives 3 == 3.
    return slot->CreateTower(towers[index], index + 1 == static_cast<int>(towers.size()));
}

void GameAllManager::RefreshFloorHP() {
    TowerBuilder* tower = CurrentTower();
    floorHP = tower ? tower->getCurrentFloorHp() : 0;
}

void GameAllManager::SetAllowance(float seconds) {
    // The full time is set first, because TowerTime passes both values to the view.
    towerMaxTime = seconds;
    TowerTime(seconds);
}

int GameAllManager::NeedTimeOf(int index) const {
    if (index < 0 || index >= static_cast<int>(towers.size())) return 0;
    const auto config = Data().GetTowerConfig(towers[index]);
    return config ? config->needTime() : 0;
}

void GameAllManager::SetGameLevel(int _level) {
    // Asking for the level already loaded does nothing, so this call cannot be used to restart a
    // level; ResetGame does that.
    if (_level == gameLevel) return;
    gameLevel = _level;
    ResetScene();
    ResetGame();
}

// ---------------------------------------------------------------- the battle

void GameAllManager::startFire() {
    if (bullet) bullet->StartFiring();
    ttpause = false;
    // Every start of firing after a revive of this run carries the revive's extra time.
    if (reliveTime > 0) {
        // With 20 s left of 25 the clock goes to 30 and the full time rises with it, so the time
        // left never exceeds the full time. After a timeout the clock stands at 0, and without
        // this bonus the next Update would fail the run again.
        const float x = towerTime + kReviveBonus;
        if (towerMaxTime < x) towerMaxTime = x;
        TowerTime(x);
    }
}

void GameAllManager::pauseGame() {
    ttpause = true;
    if (TowerBuilder* tower = CurrentTower()) tower->PauseGame();
    if (bullet) bullet->Reset(false);
}

void GameAllManager::ReliveGame() {
    // Counted before startFire, which grants the extra time only when reliveTime is above 0.
    ++reliveTime;
    RefreshFloorHP();
    startFire();
}

void GameAllManager::finishGame(bool isfail) {
    if (uiManager) uiManager->StopTowerTime();
    const int level = gameLevel;
    // A loss leaves isEnding and idx alone, so ReliveGame can go on with the same tower.
    if (isfail) {
        pauseGame();
        if (uiManager) uiManager->gameFail(false);
        Flurry().BattleLose(Data().User().chapter, idx);
        return;
    }

    ttpause = true;
    // Further win calls stop here while the flag is set, so a tower's diamonds are not paid twice.
    if (isEnding) return;
    isEnding = true;
    // Towers are counted from 1 in the event name: level 7 with idx 0 logs "level_7_1".
    Flurry().FlurryLogEvent("level_" + std::to_string(level) + "_" + std::to_string(idx + 1));

    const int count = static_cast<int>(towers.size());
    // Of three towers, idx 0 and 1 take this branch and idx 2 settles the level.
    if (idx + 1 < count) {
        Flurry().FlurryLogEvent(FlurryTools::Diamond_num, FlurryTools::KEY_get, 1);
        Data().User().diamaond = Script::Data::ProfileRules::AddToCount(
            Data().User().diamaond, LevelRules::TowerClearDiamonds(level));
        Data().UpdateUser();
        if (uiManager) uiManager->updateDiamond();
        // idx still names the cleared tower here, so the next stage is passed as idx + 1.
        if (uiManager) uiManager->updateBattleStage(count, idx + 1);
        if (TowerBuilder* tower = CurrentTower()) tower->clearTower();
        // Adds the time spent on this tower, 60 - 42 = 18 s for example. It has to be taken while
        // both values still belong to the cleared tower.
        levelTime += towerMaxTime - towerTime;
        StartCoroutine("moveCam", LevelSequences::moveCam(*this));
    } else {
        LevelSequences::SettleLastTower(*this);
    }
    RefreshFloorHP();
}

void GameAllManager::onFloorDown(TowerFloorData* downInfo) {
    if (TowerBuilder* tower = CurrentTower()) tower->DownTower(downInfo);
    // Read after DownTower, so floorHP describes the tower without the fallen floor.
    RefreshFloorHP();
}

void GameAllManager::SetHpLable(int count) {
    if (TowerBuilder* tower = CurrentTower()) tower->SetTowerHp(count);
}

void GameAllManager::ShakeTower() {
    if (TowerBuilder* tower = CurrentTower()) tower->shakeTower();
}

void GameAllManager::BuffHurt(float hurt) {
    if (TowerBuilder* tower = CurrentTower()) tower->onHit(hurt, false);
}

void GameAllManager::startBulletTime() {
    if (TowerBuilder* tower = CurrentTower()) tower->startBulletTime();
}

bool GameAllManager::GetTowerOK() const {
    const TowerBuilder* tower = CurrentTower();
    return tower && tower->getTowerOK();
}

void GameAllManager::changeTowerTimeState(bool _toState) {
    // Outside battle the request is dropped, so nothing on the home screen can start the clock
    // through this call.
    if (gameState == 2) ttpause = _toState;
}

int GameAllManager::getFinalCount() const {
    const TowerBuilder* tower = CurrentTower();
    if (!tower) return 0;
    const TowerFloorData* last = nullptr;
    int live = 0;
    for (const auto& piece : tower->towerFloors)
        if (TowerFloorData* p = piece.get()) {
            last = p;
            ++live;
        }
    // Gives the count of the last remaining floor, and 0 while two or more are left or none is.
    // Emptied references in towerFloors are not counted.
    return live == 1 ? last->count : 0;
}

int GameAllManager::GetFloorBlood() const {
    int total = 0;
    // Adds up the three items' attack at the level number, not at the item levels the player
    // holds; an item without configuration adds nothing.
    for (int item : {kStartingGun, kArmedDrone, kBombingDrone})
        if (const auto* config = Data().GetItemConfig(item)) total += config->AttackAt(gameLevel);
    return total;
}

int GameAllManager::getLevelStars(int _time) const {
    return LevelRules::StarsForTime(towers, _time);
}

int GameAllManager::GetLevelBestTime(int /*level*/) const {
    return LevelRules::ThreeStarTime(towers);
}

TowerBuilder* GameAllManager::CurrentTower() const { return Slot(idx); }

TowerBuilder* GameAllManager::Slot(int index) const {
    // The range check lets callers pass an idx outside the slots and simply get no tower.
    return index >= 0 && index < static_cast<int>(builders.size())
               ? builders[static_cast<size_t>(index)].get()
               : nullptr;
}

// ---------------------------------------------------------------- timers and odds and ends

engine::RoutineHandle GameAllManager::StartTimer(float time, std::function<void()> callback) {
    // The handle is the caller's means of cancelling: once StopTimer has stopped the routine
    // during its wait, the callback does not run.
    return StartCoroutine(TimerRoutine(time, std::move(callback)));
}

void GameAllManager::StopTimer(const engine::RoutineHandle& handle) {
    if (handle) StopCoroutine(handle);
}

engine::Routine GameAllManager::TimerRoutine(float time, std::function<void()> callback) {
    engine::Debug::Log("开始计时" + SecondsText(time));
    co_await engine::WaitForSeconds{time};
    if (callback) callback();
}

void GameAllManager::adFree(const std::string& /*param*/) {
    Data().User().adsCost = 1;
    Data().UpdateUser();
}

void GameAllManager::ShowBanner(bool /*show*/) {}

void GameAllManager::StartIronSource() {
    engine::Debug::Log("validate ironsource before....");
    engine::Debug::Log("validate ironsource end....");
}

void GameAllManager::unlockDone(int pGameLevel) {
    StartCoroutine("finishGameEffect", LevelSequences::finishGameEffect(*this, pGameLevel));
}

engine::Routine GameAllManager::RewardVideoPoll() {
    for (;;) {
        // Looks once a second but sends the event only when the answer changes. The flag starts
        // false, so listeners hear nothing until a video is first ready.
        co_await engine::WaitForSeconds{1.0f};
        const bool ready =
            Script::Utils::ShowRewardedVideoManager2::Instance().RewardVideoIsReady();
        if (ready != rewardVideoIsReady) {
            rewardVideoIsReady = ready;
            EventMgr::Dispatch<bool>(EventType::RewardVideoState, ready);
        }
    }
}

// ---------------------------------------------------------------- scene pieces

engine::Transform* GameAllManager::Rig() const {
    // The rig is the cannon's parent, so moving it takes along everything beneath it.
    return bullet ? bullet->transform()->parent() : nullptr;
}

engine::GameObject* GameAllManager::MainCamera() const {
    // The camera under the rig comes first because its local position is relative to the rig; the
    // engine's main camera is the fallback.
    if (engine::Transform* rig = Rig())
        if (engine::Transform* cam = rig->Find("Main Camera")) return cam->gameObject();
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->gameObject() : nullptr;
}
