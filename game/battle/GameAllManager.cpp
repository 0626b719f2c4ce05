// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/battle/GameAllManager.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
GameAllManager* GameAllManager::Instance() { return {}; }
GameAllManager* GameAllManager::Current() { return {}; }
void GameAllManager::Awake() {}
void GameAllManager::Start() {}
void GameAllManager::Update() {}
void GameAllManager::OnDestroy() {}
void GameAllManager::OnApplicationPause(bool paused) {}
void GameAllManager::ResetGame() {}
void GameAllManager::SetGameLevel(int _level) {}
void GameAllManager::pauseGame() {}
void GameAllManager::ReliveGame() {}
void GameAllManager::finishGame(bool isfail) {}
void GameAllManager::onFloorDown(TowerFloorData* downInfo) {}
void GameAllManager::SetHpLable(int count) {}
void GameAllManager::ShakeTower() {}
void GameAllManager::BuffHurt(float hurt) {}
void GameAllManager::startBulletTime() {}
bool GameAllManager::GetTowerOK() const { return {}; }
void GameAllManager::changeTowerTimeState(bool _toState) {}
int GameAllManager::GetFloorBlood() const { return {}; }
int GameAllManager::getLevelStars(int _time) const { return {}; }
int GameAllManager::GetLevelBestTime(int level) const { return {}; }
engine::RoutineHandle GameAllManager::StartTimer(float time, std::function<void()> callback) {
    return {};
}
void GameAllManager::StopTimer(const engine::RoutineHandle& handle) {}
void GameAllManager::adFree(const std::string& param) {}
void GameAllManager::ShowBanner(bool show) {}
void GameAllManager::StartIronSource() {}
void GameAllManager::unlockDone(int pGameLevel) {}
TowerBuilder* GameAllManager::CurrentTower() const { return {}; }
int GameAllManager::ChapterOfLevel(int level) { return {}; }
int GameAllManager::EnvironmentOfLevel(int level) { return {}; }
float GameAllManager::TowerAllowance(int level, int towerIndex, int needTime) { return {}; }
engine::Routine GameAllManager::moveCam() { co_return; }
engine::Routine GameAllManager::finishGameEffect(int pGameLevel, int pIdx) { co_return; }
engine::Routine GameAllManager::unlockPetGun(int pGameLevel) { co_return; }
engine::Routine GameAllManager::RewardVideoPoll() { co_return; }
engine::Routine GameAllManager::TimerRoutine(float time, std::function<void()> callback) {
    co_return;
}
