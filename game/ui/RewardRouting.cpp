/*
 * Connects the advertising code to the panels that pay out rewards. InstallAdsSeams hands over a
 * ControllerSeams object, whose calls lead back to the controller while it exists. An earned video
 * reaches VedioPlayDone, which finds its row in kRewardReports, and RouteReward then calls the
 * panel or battle concerned. The row also decides whether the analytics report goes out before or
 * after that call.
 */
#include "game/ui/RewardRouting.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/ads/AdsSeams.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/GameAllManager.h"
#include "game/ui/AllShowPanel.h"
#include "game/ui/ChestPopup.h"
#include "game/ui/ControllerParts.h"
#include "game/ui/FinishPanel.h"
#include "game/ui/OffLinePanel.h"
#include "game/ui/ShopHooks.h"
#include "game/ui/TipMgr.h"
#include "game/ui/UiController.h"
#include "game/ui/UpgradePopup.h"
#include "game/ui/UserItemManageUI.h"

using engine::Ref;
using Script::Utils::FlurryTools;
using Script::Utils::REWARD_TYPE;
using namespace controller_parts;

namespace {

// What each kind of rewarded video reports once earned: a plain event, then the rewarded-ad
// record under the placement key. The first three report before their reward is given.
struct RewardReport {
    REWARD_TYPE type;
    const char* event;
    const char* key;
    bool reportFirst;
};
// A type with no row here is dropped by VedioPlayDone before any reward is given, so a new
// REWARD_TYPE needs a row as well as a case in RouteReward. Types must not repeat, because the
// search stops at the first match.
constexpr RewardReport kRewardReports[] = {
    {REWARD_TYPE::RELIVE, FlurryTools::PLAY_RESURRECTION_ov, FlurryTools::RESURRECTION, true},
    {REWARD_TYPE::UNLOCK, FlurryTools::PLAY_ITEMS_ov, FlurryTools::ITEMUNLOCK, true},
    {REWARD_TYPE::UPGRADE, FlurryTools::PLAY_MAIN_ov, FlurryTools::ITEMUPGRADE, true},
    {REWARD_TYPE::UPGRADE2, FlurryTools::PLAY_MAIN_ov2, FlurryTools::ITEMUPGRADE2, false},
    {REWARD_TYPE::CHEST, FlurryTools::CHESTBOX_ov, FlurryTools::CHESTBOX, false},
    {REWARD_TYPE::DOUBLE, FlurryTools::DOUBLE_REWARD_ov, FlurryTools::DOUBLE_REWARD, false},
    {REWARD_TYPE::OFFLINE, FlurryTools::OFFLINE_REWARD_ov, FlurryTools::OFFLINE_REWARD, false},
};

// The controller's side of the advertising managers' links. A reward that arrives after the
// controller is gone is dropped, as the video that earned it was.
class ControllerSeams : public Script::Utils::AdsSeams {
  public:
    explicit ControllerSeams(Ref<UiController> ui) : ui_(ui) {}
    bool VedioPlayDone(REWARD_TYPE type) override {
        if (UiController* c = ui_.get()) c->VedioPlayDone(type);
        return true;
    }
    bool ResumeBattle() override {
        BattleReach::ResumeBattle();
        return true;
    }
    bool ShowTip(const std::string& text) override {
        TipMgr::Instance().ShowTip(text);
        return true;
    }
    // Only the finish panel's wheel offers another try for a video closed early.
    bool VideoNotFinished(REWARD_TYPE type) override {
        // Returns false when the controller or its finish panel is gone, and true once the panel
        // has been told, whatever it does with that type.
        UiController* c = ui_.get();
        FinishPanel* panel = c ? c->finishPanel.get() : nullptr;
        if (!panel) return false;
        panel->OnVideoNotFinished(type);
        return true;
    }

  private:
    // AdsSeams shares ownership of this object, which may therefore outlast the controller. A Ref
    // can be checked for that through get(), where a plain pointer would dangle.
    Ref<UiController> ui_;
};

void Report(const RewardReport& r) {
    FlurryTools::Instance().FlurryLogEvent(r.event);
    FlurryTools::Instance().AdvRewarded(r.key);
}

}  // namespace

void RewardRouting::InstallAdsSeams(UiController& ui) {
    using Script::Utils::AdsSeams;
    const Ref<UiController> self(&ui);
    AdsSeams::Use(std::make_shared<ControllerSeams>(self));
    ui.seamsInstalled_ = true;
}

// A RELIVE video is reported and then resumes the battle; a CHEST video pays through the popup and
// is then reported. The report does not depend on whether RouteReward found a panel to pay.
void RewardRouting::VedioPlayDone(UiController& ui, REWARD_TYPE _rtype) {
    const auto* report = std::find_if(std::begin(kRewardReports), std::end(kRewardReports),
                                      [_rtype](const RewardReport& r) { return r.type == _rtype; });
    if (report == std::end(kRewardReports)) return;
    if (report->reportFirst) Report(*report);
    RouteReward(ui, _rtype);
    if (!report->reportFirst) Report(*report);
}

// Panels are looked up when the reward arrives, not when the video was requested. If the one
// needed is missing, its step is skipped without an error.
void RewardRouting::RouteReward(UiController& ui, REWARD_TYPE type) {
    switch (type) {
        case REWARD_TYPE::RELIVE:
            engine::Debug::Log("ShowRewardedVideoManager2 RESURRECTION");
            ui.resumeBattle();
            break;
        case REWARD_TYPE::UNLOCK:
            // The item list is called only while the upgrade panel is visible, but the shop hook
            // below runs in either case.
            if (engine::GameObject* panel = ui.upgradePanel.get();
                panel && panel->activeInHierarchy())
                if (auto* list = panel->GetComponent<UserItemManageUI>()) list->UnlockVedioReward();
            // The shop's current card is paid here too.
            ShopHooks::OnWatchAdsCallback();
            break;
        case REWARD_TYPE::UPGRADE:
            // The upgrade comes before the reload, so loadCanoonUpgrade runs on the upgraded
            // state.
            if (AllShowPanel* upgrades = AllShowPanel::Instance()) {
                upgrades->VedioUpgrade();
                upgrades->loadCanoonUpgrade();
            }
            break;
        case REWARD_TYPE::UPGRADE2:
            if (UpgradePopup* popup = ui.upgradePopup.get()) popup->OnWatchAdsCallback();
            break;
        case REWARD_TYPE::CHEST:
            if (ChestPopup* popup = ui.chestPopup.get()) popup->OnWatchAdsCallback();
            break;
        case REWARD_TYPE::DOUBLE:
            if (FinishPanel* panel = ui.finishPanel.get()) panel->OnWatchAdsCallback();
            break;
        case REWARD_TYPE::OFFLINE:
            if (OffLinePanel* panel = ui.offLinePanel.get()) panel->OnRewardVideoCallback();
            break;
    }
}

// Counterpart of InstallAdsSeams: it withdraws the shared object and clears the flag together, so
// seamsInstalled_ keeps matching what was last handed to AdsSeams.
void RewardRouting::UninstallAdsSeams(UiController& ui) {
    using Script::Utils::AdsSeams;
    AdsSeams::Use(nullptr);
    ui.seamsInstalled_ = false;
}
