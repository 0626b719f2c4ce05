// The upgrade panel's right-hand column, which folds away and opens the weapon panels, and its
// shop button with the shop's red dot.
#include <cmath>

#include "game/ads/FlurryTools.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleReach.h"
#include "game/battle/GuideManager.h"
#include "game/data/DataManager.h"
#include "game/framework/PanelParts.h"
#include "game/ui/AllShowPanel.h"
#include "game/ui/ShopHooks.h"
#include "game/ui/UiController.h"

using engine::GameObject;
using Script::Data::DataManager;
using Script::Utils::FlurryTools;

namespace {

// How far to the right of its unfolded place the folded column sits.
constexpr float kColumnShift = 142;

}  // namespace

// The limits are exclusive: at chapter 9 the gun's and the first drone's buttons show, and the
// second drone's stays hidden until chapter 16.
void AllShowPanel::ShowRightButtons() {
    const int chapter = DataManager::Instance().User().chapter;
    PanelParts::SetShown(gunUnlockBtn ? gunUnlockBtn->gameObject() : nullptr, chapter > 3);
    PanelParts::SetShown(pet1UnlockBtn ? pet1UnlockBtn->gameObject() : nullptr, chapter > 8);
    PanelParts::SetShown(pet2UnlockBtn ? pet2UnlockBtn->gameObject() : nullptr, chapter > 15);
}

void AllShowPanel::OnShopReddot() {
    PanelParts::SetShown(PanelParts::Child(this, "shop/reddot"), ShopHooks::GetHasReddot());
}

void AllShowPanel::OnRefreshStar() { ShopHooks::RefreshStarEnoughReddot(); }

void AllShowPanel::OnShopClick() {
    FlurryTools::Instance().FlurryLogEvent(FlurryTools::PLAY_ITEMS_sh);
    // At guide step 3 the shop click moves the guide on if a video is ready; with none ready the
    // guide is ended here.
    if (GuideManager& guide = GuideManager::Instance(); guide.getGuideId() == 3) {
        if (BattleReach::VideoReady())
            guide.GuideNext();
        else
            guide.GuideDone();
    }
    if (UiController* ui = UiController::Current()) ui->ShowShopPanel();
}

// The column keeps no flag of its own: the arrow's turn about z is the state. The angle is brought
// into the range above -180 up to 180, so 270 becomes -90 and counts as folded, while 350 becomes
// -10 and counts as unfolded. During a turn the answer changes at 90 degrees. Without an arrow the
// column counts as unfolded.
bool AllShowPanel::ColumnFolded() const {
    GameObject* arrow = PanelParts::Child(this, "rightBtns/rightOpenBtn/Image");
    if (!arrow) return false;
    float z = std::fmod(arrow->transform()->localEulerAngles().z, 360.0f);
    if (z > 180) z -= 360;
    if (z <= -180) z += 360;
    return std::abs(z) >= 90;
}

void AllShowPanel::OnRightBtnClick(int op) {
    const bool folded = ColumnFolded();
    if (op == 1 && folded) return;
    if (op == 2 && !folded) return;
    // Requests that would change nothing have returned above, so 0 flips the state, 1 folds and 2
    // unfolds.
    FoldColumn(op == 0 ? !folded : op == 1);
}

void AllShowPanel::FoldColumn(bool fold) {
    GameObject* column = right_.get();
    if (!column) return;
    GameObject* dot = PanelParts::Child(this, "rightBtns/rightOpenBtn/red");
    // A folded column hides the weapon panel's video offers: the dot says one is waiting.
    PanelParts::SetShown(
        dot, fold && Script::Utils::ShowRewardedVideoManager2::Instance().RewardVideoIsReady());
    // As with the cell, the running slide is stopped and the target is taken from the remembered
    // place: with firstRight.x at 400 the column folds to 542 and unfolds to 400.
    columnMove_.Kill();
    columnMove_ = engine::TweenLocalMoveX(
        column->transform(), fold ? firstRight.x + kColumnShift : firstRight.x, kSlideTime);
    if (GameObject* arrow = PanelParts::Child(this, "rightBtns/rightOpenBtn/Image")) {
        columnTurn_.Kill();
        columnTurn_ = engine::TweenLocalRotate(
            arrow->transform(), engine::Vec3(0, 0, fold ? 180.0f : 0.0f), kSlideTime);
    }
}
