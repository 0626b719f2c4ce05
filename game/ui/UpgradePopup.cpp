/*
 * Offers diamonds for a rewarded video and keeps the battle paused while the offer is open.
 * OnEnable pauses; both ways out, the close button and the reward callback, resume and hide the
 * popup. The video button is redrawn on opening and on each video state event.
 */
#include "game/ui/UpgradePopup.h"

#include "game/ads/AdsSeams.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleReach.h"
#include "game/data/DataManager.h"
#include "game/data/ProfileRules.h"
#include "game/framework/EventMgr.h"
#include "game/framework/PanelParts.h"
#include "game/ui/VideoButton.h"

using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Script::Utils::FlurryTools;

namespace {
constexpr int kVideoDiamonds = 60;
}

void UpgradePopup::Awake() {
    watchAdsButton = PanelParts::Part<engine::Button>(this, "watchAds_button");
    closeButton = PanelParts::Part<engine::Button>(this, "close_button");
    PanelParts::OnClick(watchAdsButton, this, [this] { OnWatchAdsClick(); });
    PanelParts::OnClick(closeButton, this, [this] { OnCloseClick(); });
    // Registered from Awake to OnDestroy, not just while the popup is visible. The removal builds
    // the same object and method pair again to name this listener.
    EventMgr::AddListener(EventType::RewardVideoState,
                          EventMgr::Act(this, &UpgradePopup::OnRewardVideoState));
}

void UpgradePopup::OnDestroy() {
    EventMgr::RemoveListener(EventType::RewardVideoState,
                             EventMgr::Act(this, &UpgradePopup::OnRewardVideoState));
}

void UpgradePopup::OnEnable() {
    Script::Utils::AdsSeams::analytics()->FlurryLogEvent(FlurryTools::ITEMUPGRADE);
    // Events only report later changes, so the button takes the present state on opening.
    OnRewardVideoState(BattleReach::VideoReady());
    BattleReach::PauseBattle();
}

void UpgradePopup::OnWatchAdsClick() {
    if (!VideoButton::Request(FlurryTools::ITEMUPGRADE)) return;
    auto& videos = Script::Utils::ShowRewardedVideoManager2::Instance();
    // Starting the video neither hides the popup nor resumes the battle; OnWatchAdsCallback does
    // both.
    if (videos.RewardVideoIsReady()) videos.ShowAdVideo(Script::Utils::REWARD_TYPE::UPGRADE2);
}

void UpgradePopup::OnCloseClick() {
    BattleReach::ResumeBattle();
    gameObject()->SetActive(false);
}

void UpgradePopup::OnWatchAdsCallback() {
    BattleReach::ResumeBattle();
    gameObject()->SetActive(false);
    auto& data = Script::Data::DataManager::Instance();
    // The new total comes from ProfileRules rather than from a plain addition here.
    data.User().diamaond =
        Script::Data::ProfileRules::AddToCount(data.User().diamaond, kVideoDiamonds);
    data.UpdateUser();
    // Sent after the balance is stored, so listeners that read it find the new amount.
    EventMgr::Dispatch(EventType::RefreshDiamond);
}

void UpgradePopup::OnRewardVideoState(bool ready) {
    VideoButton::ShowState(watchAdsButton ? watchAdsButton->gameObject() : nullptr, ready,
                           "ads_reward");
}
