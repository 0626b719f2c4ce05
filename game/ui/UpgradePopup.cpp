// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/ui/UpgradePopup.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void UpgradePopup::Awake() {}
void UpgradePopup::OnEnable() {}
void UpgradePopup::OnDestroy() {}
void UpgradePopup::OnWatchAdsClick() {}
void UpgradePopup::OnCloseClick() {}
void UpgradePopup::OnWatchAdsCallback() {}
void UpgradePopup::OnRewardVideoState(bool ready) {}
