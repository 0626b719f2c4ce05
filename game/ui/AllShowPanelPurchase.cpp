// The upgrade panel's sale of a level: paid in diamonds or with a rewarded video, and the
// cell's animation and effects when the level is bought.
#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleReach.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GuideManager.h"
#include "game/data/DataManager.h"
#include "game/framework/PanelParts.h"
#include "game/framework/Timer.h"
#include "game/ui/AllShowPanel.h"
#include "game/ui/TipMgr.h"
#include "game/ui/UiController.h"
#include "game/ui/UpgradeCellEffects.h"
#include "game/ui/VideoButton.h"

using engine::GameObject;
using Script::Data::DataManager;
using Script::Utils::FlurryTools;

namespace {

constexpr float kPayButtonPause = 0.75f;
constexpr float kEffectLife = 2;
constexpr const char* kNotEnoughDiamonds = "Not enough diamonds";
constexpr const char* kNoVideo = "NO VIDEO";

DataManager& Data() { return DataManager::Instance(); }

}  // namespace

void AllShowPanel::OnDiamondUpgradeClick(int price) {
    // Guide step 2 waits for the click itself, so it moves on before the balance is checked.
    if (GuideManager::Instance().getGuideId() == 2) GuideManager::Instance().GuideNext();
    if (!onBuyGun(price)) return;
    // The effect object in the scene is a template: a copy plays under the pay button and is
    // destroyed after kEffectLife seconds. The timer holds the copy through a Ref because it may
    // already be gone by then, for example along with the panel.
    if (engine::Button* pay = payBtn_.get()) {
        if (GameObject* effect = PanelParts::Child(this, "canoonCell/payBtn/effect")) {
            GameObject* copy = engine::Instantiate(effect, pay->transform());
            copy->SetActive(true);
            const engine::Ref<GameObject> shown(copy);
            Quorl_Framework::Timer::Register(kEffectLife, [shown](const auto&) {
                if (GameObject* go = shown.get()) engine::Destroy(go);
            });
        }
    }
    RefreshUpgradeNum();
}

// Sells one level of the selected type. With 100 diamonds and a price of 120 the player gets the
// tip and the popup, nothing is changed and the result is false; with exactly 120 the sale goes
// through and leaves 0.
bool AllShowPanel::onBuyGun(int price) {
    Script::Data::User& user = Data().User();
    UiController* ui = UiController::Current();
    if (user.diamaond < price) {
        TipMgr::Instance().ShowTip(kNotEnoughDiamonds);
        if (ui) ui->ShowUPgradePopup(selectType);
        return false;
    }
    const int id = EquippedOfType(user, selectType);
    user.diamaond -= price;
    Data().updateItemLevel(id, 0);
    if (ui) ui->updateDiamond();
    // Comes after the level has been raised, so that a firing cannon resets its attack data
    // against the new level.
    if (BattleReach::CannonFiring()) BattleReach::Cannon()->ResetAtkData();
    Data().UpdateUser();
    // Redraws the cell at the new level and rebinds the pay button, which may now ask for another
    // price or for a video.
    loadCanoonUpgrade();
    auto& analytics = FlurryTools::Instance();
    // A level that cost nothing logs no diamond spending, only the upgrade.
    if (price > 0)
        analytics.FlurryLogEvent(FlurryTools::Diamond_cost, FlurryTools::KEY_cost, price);
    analytics.FlurryLogEvent(FlurryTools::UpgradeEvent(id));
    PlayUpgradeAnimation();
    return true;
}

void AllShowPanel::OnVideoUpgradeClick() {
    if (!VideoButton::Available()) return;
    engine::Button* pay = payBtn_.get();
    // The button stays dead during the pause, so a second tap can't queue a second video.
    if (pay) pay->setInteractable(false);
    // The timer fires after the pause, when the button may have been destroyed, so it is held
    // through a Ref and checked again.
    const engine::Ref<engine::Button> button(pay);
    Quorl_Framework::Timer::Register(kPayButtonPause, [button](const auto&) {
        if (engine::Button* b = button.get()) b->setInteractable(true);
        FlurryTools::Instance().AdvShowClick(FlurryTools::ITEMUPGRADE, false);
        auto& videos = Script::Utils::ShowRewardedVideoManager2::Instance();
        // Readiness is asked again because it may have changed during the pause. The battle is
        // paused only when a video is really shown; otherwise a load is requested and the player
        // gets a tip.
        if (videos.RewardVideoIsReady()) {
            BattleReach::PauseBattle();
            videos.ShowAdVideo(Script::Utils::REWARD_TYPE::UPGRADE);
        } else {
            videos.LoadRewardVideo();
            TipMgr::Instance().ShowTip(kNoVideo);
        }
    });
}

// The video counterpart of onBuyGun: it resumes the battle that OnVideoUpgradeClick paused and
// raises the level without touching the diamonds. The level has to rise first, since the cannon's
// reset and the badge count follow from it.
void AllShowPanel::VedioUpgrade() {
    BattleReach::ResumeBattle();
    RaiseSelectedLevel();
    if (BattleReach::CannonFiring()) BattleReach::Cannon()->ResetAtkData();
    PlayUpgradeAnimation();
    RefreshUpgradeNum();
}

void AllShowPanel::RaiseSelectedLevel() {
    const int id = EquippedOfType(Data().User(), selectType);
    // Nothing is raised when the type has no equipped id or the profile has no row for it.
    if (id > 0 && Data().GetIUserItem(id)) Data().updateItemLevel(id, 0);
}

void AllShowPanel::PlayUpgradeAnimation() {
    if (UiController* ui = UiController::Current())
        ui->PlayClickSound(UpgradeCellEffects::kUpgradeSound);
    if (auto* icon = PanelParts::Part<engine::Animator>(this, "canoonCell/icon1")) {
        // Plays the icon's current state again from its beginning, so each purchase restarts the
        // animation even if the last one is still running. An empty state name leaves nothing to
        // restart.
        const std::string state = icon->GetCurrentAnimatorStateInfo().name;
        if (!state.empty()) icon->Play(state, -1, 0);
    }
    // The effect gets the item's coefficient, the same number the cell shows in green, or 0 when
    // the item or its config is not found.
    const auto* item = ShownItem(Data().User(), selectType);
    const auto* config = item ? Data().GetItemConfig(item->id) : nullptr;
    UpgradeCellEffects::ShowLevelUp(selectType, config ? config->coefficient : 0);
}
