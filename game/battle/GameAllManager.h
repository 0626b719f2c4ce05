#pragma once
// The one component of the game scene that owns a level run: it builds the environment and the
// tower list of the level, runs the tower clock, clears, loses and revives towers, carries the
// cannon rig from tower to tower and settles a won level. Every battle piece reaches it through
// Instance(); the interface controller drives it from buttons and is reached through the view
// it implements.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/battle/BattleView.h"
#include "game/battle/GameResConfig.h"

class BulletsGun;
class TowerBuilder;
class TowerFloorData;

class GameAllManager : public engine::ComponentOf<GameAllManager> {
  public:
    // The instance of the scene; with none, a new object carrying one is created.
    static GameAllManager* Instance();
    // The instance if there is one, without creating any (for pieces that may run without it).
    static GameAllManager* Current();

    // ---- scene settings
    engine::Ref<BulletsGun> bullet;
    std::vector<engine::Ref<TowerBuilder>> builders;
    engine::Ref<BattleView> uiManager;  // the interface controller of the scene
    std::shared_ptr<GameResConfig> res;

    // ---- run state
    std::vector<engine::Ref<engine::GameObject>> grounds;
    int gameLevel = 1;
    bool isEnding = false;
    int floorHP = 0;
    std::vector<int> towers;
    int idx = 0;
    int reliveTime = 0;
    float towerMaxTime = 0;
    float levelTime = 0;
    float towerTime = 0;
    bool rewardVideoIsReady = false;
    bool ttpause = true;
    int gameState = 1;  // 1 home, 2 battle
    int StopRotateBlocks = 0;
    int lateStar = 0;
    int lateTime = 0;
    int lastMinTime = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    float TowerTime() const { return towerTime; }
    // The level's time so far: the towers cleared and the one being played.
    int LevelSecondsSoFar() const { return static_cast<int>(levelTime + towerMaxTime - towerTime); }
    void TowerTime(float value);  // sets and shows it (RefreshTowerTime)
    bool RewardVideoIsReady() const { return rewardVideoIsReady; }

    void ResetScene();
    void ResetGame();
    void SetGameLevel(int _level);
    int GetNowGameLevel() const { return gameLevel; }
    void startFire();
    void pauseGame();
    void ReliveGame();
    void finishGame(bool isfail);
    void onFloorDown(TowerFloorData* downInfo);
    void SetHpLable(int count);
    void ShakeTower();
    void BuffHurt(float hurt);
    void startBulletTime();
    bool GetTowerOK() const;
    void changeTowerTimeState(bool _toState);
    int getFloorHP() const { return floorHP; }
    int getFinalCount() const;
    int GetFloorBlood() const;
    int getLevelStars(int _time) const;
    int GetLevelBestTime(int level) const;
    engine::RoutineHandle StartTimer(float time, std::function<void()> callback);
    void StopTimer(const engine::RoutineHandle& handle);
    void adFree(const std::string& param);
    void ShowBanner(bool show);
    void StartIronSource();
    void unlockDone(int pGameLevel);

    // The tower slot being played (builders[idx]); null when there is none.
    TowerBuilder* CurrentTower() const;
    // Tower slot `index`; null outside the slots.
    TowerBuilder* Slot(int index) const;

  private:
    friend class LevelSequences;

    // Whether the next environment's road pieces and slot i take part in a level of `count`
    // towers.
    void ShowSlots(int count);
    // Builds tower `index` of `towers` in its slot; false when there is no such tower or slot.
    bool BuildTower(int index);
    void RefreshFloorHP();
    void SetAllowance(float seconds);
    // needTime of the level's tower at `index`, 0 without configuration.
    int NeedTimeOf(int index) const;
    engine::Transform* Rig() const;
    engine::GameObject* MainCamera() const;
    engine::Routine RewardVideoPoll();
    engine::Routine TimerRoutine(float time, std::function<void()> callback);
};
