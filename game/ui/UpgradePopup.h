#pragma once
// Offered when a weapon level cannot be afforded: 60 diamonds for a rewarded video.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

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

  private:
    engine::Ref<engine::Button> watchAdsButton;
    engine::Ref<engine::Button> closeButton;
};
