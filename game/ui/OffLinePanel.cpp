// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/ui/OffLinePanel.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void OffLinePanel::Awake() {}
void OffLinePanel::Start() {}
void OffLinePanel::OnDestroy() {}
void OffLinePanel::ShowOffLine() {}
void OffLinePanel::ExitGame() {}
void OffLinePanel::OnRewardVideoCallback() {}
void OffLinePanel::OnConfirmClick() {}
void OffLinePanel::OnConfirm2Click() {}
void OffLinePanel::OnRewardVideoState(bool ready) {}
int OffLinePanel::RewardFor(long long elapsedSeconds) { return {}; }
