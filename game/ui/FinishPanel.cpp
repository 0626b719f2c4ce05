// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/ui/FinishPanel.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void FinishPanel::Awake() {}
void FinishPanel::Start() {}
void FinishPanel::OnEnable() {}
void FinishPanel::OnDisable() {}
void FinishPanel::OnDestroy() {}
void FinishPanel::SetValue(int _level, int _oldStar, int _curTime, int _oldMinTime) {}
void FinishPanel::OnWatchAdsCallback() {}
void FinishPanel::OnTurnConfirmDown() {}
void FinishPanel::OnTurnConfirmUp() {}
void FinishPanel::OnTurnConfirmClick() {}
bool FinishPanel::OnAdsClick() { return {}; }
void FinishPanel::Quit() {}
void FinishPanel::OnConfirmClick() {}
void FinishPanel::OnRefreshDiamond() {}
int FinishPanel::RewardBase(int level) { return {}; }
