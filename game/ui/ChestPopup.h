#pragma once
// The chest prize popup in battle: a buff or 60 diamonds for a rewarded video.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/data/BattleBuff.h"

class ChestPopup : public engine::ComponentOf<ChestPopup> {
  public:
    std::shared_ptr<BattleBuff> battleBuff;  // none: the diamond prize

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void OnWatchAdsClick();
    void OnCloseClick();
    void OnWatchAdsCallback();
    void OnConfirmClick();
    void OnRewardVideoState(bool ready);
};
