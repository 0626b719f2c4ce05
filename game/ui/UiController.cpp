// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/ui/UiController.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void UiController::Awake() {}
void UiController::Start() {}
void UiController::Update() {}
void UiController::OnDestroy() {}
void UiController::BattleStart() {}
void UiController::ShowStartPanel() {}
void UiController::initUI() {}
void UiController::updateDiamond() {}
void UiController::AddDiamond(int diamond) {}
void UiController::FlyDiamond(int addNum) {}
void UiController::RefreshTowerTime(float currentTime, float maxTime) {}
void UiController::StopTowerTime() {}
void UiController::updateTowerBlood(float rate, int count, int change, int bloodNum) {}
void UiController::updateBattleStage(int count, int stage) {}
void UiController::updateBattleStageState(int level) {}
void UiController::ShowHitCount(int count) {}
void UiController::ShowLaserBtn() {}
void UiController::ShowLaserProgress(float count) {}
void UiController::OperateLockInput(bool islock) {}
void UiController::SetChestPopupState(std::shared_ptr<BattleBuff> battleBuff) {}
void UiController::ShowUPgradePopup(int itemType) {}
void UiController::ShowItemGet(int _itemId, int Count) {}
void UiController::UnlockItemClose() {}
void UiController::onUpgradeBtn(int ItemType) {}
void UiController::ShowShopPanel() {}
void UiController::EndGame() {}
void UiController::gameFail(bool isFinish) {}
void UiController::gameFinish(int _level, int _oldStar, int _curTime, int _oldMinTime) {}
void UiController::resumeBattle() {}
void UiController::VedioPlayDone(Script::Utils::REWARD_TYPE _rtype) {}
void UiController::PlayClickSound(int soundIndex) {}
void UiController::openEurop() {}
void UiController::onSLowBtn() {}
void UiController::onLaserBtn() {}
void UiController::onRetryBtn() {}
void UiController::onGiveUpBtn() {}
void UiController::onAdsReliveBtn() {}
void UiController::onBuyReliveBtn() {}
void UiController::OnStageClick() {}
void UiController::OnRewardVideoState(bool ready) {}
void UiController::OnRefreshStar() {}
