// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/ui/ChestPopup.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void ChestPopup::Awake() {}
void ChestPopup::OnEnable() {}
void ChestPopup::Update() {}
void ChestPopup::OnDestroy() {}
void ChestPopup::OnWatchAdsClick() {}
void ChestPopup::OnCloseClick() {}
void ChestPopup::OnWatchAdsCallback() {}
void ChestPopup::OnConfirmClick() {}
void ChestPopup::OnRewardVideoState(bool ready) {}
