#pragma once
// The shop: three tabs (guns, armed drones, bombing drones), each a carousel of item models with
// their cards; diamond and star counters; the new-item and star-enough red dots that draw the
// player to items. It pauses the battle while open and moves the main camera out of the way so
// the carousel's own camera shows the models.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

class ShopRenderModels;

class ShopPanel : public engine::ComponentOf<ShopPanel> {
  public:
    static ShopPanel* Instance();

    // The red-dot lists (kept by ShopReddots, so they outlive the panel's openings).
    static const std::vector<int>& reddotUnlockUavItemIdList();
    static const std::vector<int>& reddotStarEnoughItemIdList();
    std::string reddotUnlockUavItemPrefs = "reddotOpenUavItem_";
    engine::Vec3 cameraPos{0, 0, 0};
    engine::Ref<ShopRenderModels> shopRenderModels;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void UnLockItem(int id, int star);
    void RefreshPropertyState();
    static void RefreshStarEnoughReddot();
    static void AddUnlockUavItemReddot(int maxLevel);
    static void RemoveUnlockUavReddot(int itemId);
    static bool GetHasReddot();
    static bool GetHasReddot(int itemId);
    static bool GetUnlockUavHasReddot(int itemId);
    static bool GetStarEnoughHasReddot(int itemId);
    void OnWatchAdsCallback();
    void PlayEffectAnimation();
    void SetState(int idx);

    void OnBeginSlideHero(engine::PointerEventData& eventData);
    void OnSlideHero(engine::PointerEventData& eventData);
    void OnEndSlideHero(engine::PointerEventData& eventData);
    void OnCannonClick() { SetState(1); }
    void OnUav1Click() { SetState(2); }
    void OnUav2Click() { SetState(3); }
    void OnQuitClick();

  private:
    struct Tab {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> active;
        engine::Ref<engine::GameObject> reddot;
    };

    void OnShopReddot();
    void OnRewardVideoState(bool ready);
    void OnRefreshDiamond();
    // The id the carousel opens a tab on.
    int FocusId(int idx) const;
    void FindParts();

    Tab tabs_[3];
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    engine::Ref<engine::Text> diamondCount_;
    engine::Ref<engine::Text> starCount_;
    engine::Ref<engine::Image> effect_;
    bool listening_ = false;
};
