#pragma once
// The home screen's upgrade panel: the cell at the bottom that sells the next level of the gun
// or of a drone (diamonds, or a rewarded video on every third level), its three tabs with the
// number of levels the player can afford now, and the right-hand column that opens the weapon
// panel. One per scene, reached through Instance(). Its sale of a level is in
// AllShowPanelPurchase.cpp, the column and the shop button in AllShowPanelColumn.cpp.
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/data/User.h"

namespace Script::Data {
struct UserItem;
}

class AllShowPanel : public engine::ComponentOf<AllShowPanel> {
  public:
    static AllShowPanel* Instance();

    engine::Vec3 firstRight{0};   // "rightBtns" unfolded
    engine::Vec3 firstBottom{0};  // "canoonCell" raised
    Script::Data::User* userData = nullptr;
    int selectType = 1;  // 1 gun, 2 armed drone, 3 bombing drone
    engine::Ref<engine::Button> gunUpBtn, pet1UpBtn, pet2UpBtn;
    engine::Ref<engine::Button> gunUnlockBtn, pet1UnlockBtn, pet2UnlockBtn;
    engine::Ref<engine::Button> rightBtn;
    engine::Ref<engine::Button> bottomBtn;
    engine::Ref<engine::Button> shopBtn;
    bool downBtnsActive = true;  // the cell is raised

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void loadCanoonUpgrade();
    void OnBottomBtnClick(bool up);
    void OnRightBtnClick(int op);  // 0 toggle, 1 fold, 2 unfold
    void OnDownBtnClick(int type);
    void OnShopClick();
    void VedioUpgrade();
    void RefreshUpgradeNum();
    // True when the purchase went through.
    bool onBuyGun(int price);
    void OnVideoUpgradeClick();
    void ShowUnlock();
    // The weapon-panel buttons of the column show by the player's chapter (> 3, > 8, > 15).
    void ShowRightButtons();

  private:
    void FindParts();
    void WireButtons();
    void ColourTabs();
    void DrawPrice(int level);
    void OnDiamondUpgradeClick(int price);
    void RaiseSelectedLevel();
    void PlayUpgradeAnimation();
    void OnRefreshDiamond();
    void OnShopReddot();
    void OnRefreshStar();
    bool ColumnFolded() const;
    void FoldColumn(bool fold);

    // The equipped id of a type, and the item the cell shows for it with its record; none when
    // the player holds no such item (a drone not yet won, or an equipped id the profile has no
    // row for).
    static int EquippedOfType(const Script::Data::User& user, int type);
    static const Script::Data::UserItem* ShownItem(const Script::Data::User& user, int type);

    // The cell and the column slide, and their arrows turn, in this long.
    static constexpr float kSlideTime = 0.2f;

    engine::Ref<engine::GameObject> cell_;
    engine::Ref<engine::GameObject> right_;
    engine::Ref<engine::Button> payBtn_;
    engine::TweenHandle cellMove_, arrowTurn_, columnMove_, columnTurn_;
    bool started_ = false;
    bool listening_ = false;
};
