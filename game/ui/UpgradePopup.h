#pragma once
// Offered when a weapon level cannot be afforded: 60 diamonds for a rewarded video.
#include "engine/core/Component.h"

class UpgradePopup : public engine::ComponentOf<UpgradePopup> {
  public:
    int itemType = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnWatchAdsClick();
    void OnCloseClick();
    void OnWatchAdsCallback();
    void OnRewardVideoState(bool ready);
};
