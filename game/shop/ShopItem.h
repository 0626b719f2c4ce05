#pragma once
// One item card of the shop, under its model in the carousel: name, damage and skill texts, and
// the buttons of its state (buy by video or diamonds, equip, the equipped mark, the lock).
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ShopItem : public engine::ComponentOf<ShopItem> {
  public:
    int id = 0;
    int itemState = 0;
    // The next showing in state 1 plays the price drop once.
    bool canPlayDiamondAni = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetPropertyUI(int itemId, int state);
    // -1 shows the state the card has.
    void SetState(int state);
    void OnWatchAdsCallback();
    void OnRewardVideoState(bool isReady);

    // Button handlers.
    void OnAdsClick();
    void OnStarClick();
    void OnEquitmentClick();

  private:
    void OnShopReddot();
    void SetReddot();
    void ShowReached();
    engine::Routine DiamondCountDown(int start, int steps);
    engine::Routine VideoCountUp(int shown, std::string suffix);
    engine::GameObject* Part(const char* path) const;
    engine::Text* TextOf(const char* path) const;

    bool listening_ = false;
    bool counting_ = false;  // the price drop's numbers are counting
};
