#pragma once
// The chest prize popup in battle: a buff or 60 diamonds for a rewarded video.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/BattleBuff.h"

class ChestPopup : public engine::ComponentOf<ChestPopup> {
  public:
    // Diamonds paid for a chest that holds no buff.
    static constexpr int kDiamondPrize = 60;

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

  private:
    void ShowOnly(engine::GameObject* prize);
    void FlyBuff(const std::shared_ptr<BattleBuff>& buff);
    static void LandBuff(const std::shared_ptr<BattleBuff>& buff, engine::Ref<engine::Image> fly);

    engine::Ref<engine::GameObject> doubleDamageBuffGo;
    engine::Ref<engine::GameObject> throughBuffGo;
    engine::Ref<engine::GameObject> coinBuffGo;
    engine::Ref<engine::Button> watchAdsButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::GameObject> startPanel;
    engine::Ref<engine::Transform> flyImageTrans;
};
