/*
 * Runs one rewarded video at a time from a button's request to its payment. ShowAdVideo records
 * the requested type in rewardHandle, clears the reward flags and starts the video. The network's
 * events then arrive through the listeners set up by Init: OnRewarded only marks the reward as
 * earned, and OnClosed pays it or reports the video as unfinished. The later callbacks all read
 * rewardHandle to know which button they serve, so it must not change while a video is on screen.
 */
#include "game/ads/ShowRewardedVideoManager2.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdsSeams.h"
#include "game/framework/CommonUtils.h"
#include "plugins/ads/IronSource.h"
#include "plugins/ads/IronSourceEvents.h"

namespace Script::Utils {

using plugins::ads::IronSource;
using plugins::ads::IronSourceEvents;

namespace {
constexpr const char* kNoVideoTip = " No VIDEO at this time";

std::unique_ptr<ShowRewardedVideoManager2>& Slot() {
    static std::unique_ptr<ShowRewardedVideoManager2> instance;
    static const bool once = [] {
        // The hook destroys the manager on reset, and its destructor takes the listeners with it.
        // The surrounding static keeps the hook from being registered again on later calls.
        engine::OnReset([] { instance.reset(); });
        return true;
    }();
    (void)once;
    return instance;
}
}  // namespace

ShowRewardedVideoManager2& ShowRewardedVideoManager2::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new ShowRewardedVideoManager2());
        slot->Init();
    }
    return *slot;
}

ShowRewardedVideoManager2::~ShowRewardedVideoManager2() {
    // Unsubscribing is essential here: the listeners capture this, and an event arriving after
    // destruction would call into a dead object.
    if (!subscribed_) return;
    IronSourceEvents::onRewardedVideoAvailabilityChangedEvent.RemoveListener(listeners_[0]);
    IronSourceEvents::onRewardedVideoAdOpenedEvent.RemoveListener(listeners_[1]);
    IronSourceEvents::onRewardedVideoAdClickedEvent.RemoveListener(listeners_[2]);
    IronSourceEvents::onRewardedVideoAdRewardedEvent.RemoveListener(listeners_[3]);
    IronSourceEvents::onRewardedVideoAdClosedEvent.RemoveListener(listeners_[4]);
    IronSourceEvents::onRewardedVideoAdShowFailedEvent.RemoveListener(listeners_[5]);
}

void ShowRewardedVideoManager2::Init() {
    engine::Debug::Log("ShowRewardedVideoManager2 init...");
    // A second subscription would run every handler twice per event and overwrite the ids needed
    // to remove the first set.
    if (subscribed_) return;
    subscribed_ = true;
    listeners_[0] = IronSourceEvents::onRewardedVideoAvailabilityChangedEvent.AddListener(
        [this](bool available) { OnAvailabilityChanged(available); });
    listeners_[1] =
        IronSourceEvents::onRewardedVideoAdOpenedEvent.AddListener([this] { OnOpened(); });
    listeners_[2] = IronSourceEvents::onRewardedVideoAdClickedEvent.AddListener(
        [this](const plugins::ads::IronSourcePlacement&) { OnClicked(); });
    listeners_[3] = IronSourceEvents::onRewardedVideoAdRewardedEvent.AddListener(
        [this](const plugins::ads::IronSourcePlacement& p) { OnRewarded(p); });
    listeners_[4] =
        IronSourceEvents::onRewardedVideoAdClosedEvent.AddListener([this] { OnClosed(); });
    listeners_[5] = IronSourceEvents::onRewardedVideoAdShowFailedEvent.AddListener(
        [this](const plugins::ads::IronSourceError& e) { OnShowFailed(e); });
    // Started and ended need no reaction.
}

bool ShowRewardedVideoManager2::RewardVideoIsReady() const {
    // Checked first, so the network is not asked about a video while the connection is down.
    if (CommonUtils::NetworkError()) return false;
    return IronSource::Agent().isRewardedVideoAvailable();
}

void ShowRewardedVideoManager2::ShowAdVideo(REWARD_TYPE _rtype) {
    // Set before any check, so the type changes even when no video follows.
    rewardHandle = _rtype;
    engine::Debug::Log("ShowRewardedVideoManager2 ShowAdVideo...");
    if (CommonUtils::NetworkError()) {
        // Only a missing connection shows the tip; having a connection but no video ends the
        // request silently below.
        AdsSeams::Hold()->ShowTip(kNoVideoTip);
        return;
    }
    if (!RewardVideoIsReady()) return;
    // Cleared before the show: a network that reported the reward at once must not lose it.
    isReward = false;
    // Reset together with isReward, as OnClosed pays only on the pair earned and not yet paid. A
    // leftover true would withhold the payment for this video.
    rewardPaid_ = false;
    IronSource::Agent().showRewardedVideo();
    AdsSeams::analytics()->FlurryLogEvent("PLAY_REWARDED_VIDEO");
}

void ShowRewardedVideoManager2::LoadRewardVideo() {
    engine::Debug::Log("lumo-script: loadRewardVideo begin ");
}

std::string ShowRewardedVideoManager2::ReportedPlacement() const {
    // UPGRADE2 does have a name in RewardPlacement; it is withheld here, so the opened, clicked
    // and closed handlers make no placement report for it.
    if (rewardHandle == REWARD_TYPE::UPGRADE2) return "";
    return std::string(RewardPlacement(rewardHandle));
}

void ShowRewardedVideoManager2::OnAvailabilityChanged(bool available) {
    engine::Debug::Log(available ? "lumo-script: loadRewardVideo success"
                                 : "lumo-script: loadRewardVideo fail ");
}

void ShowRewardedVideoManager2::OnOpened() {
    const std::string placement = ReportedPlacement();
    if (!placement.empty()) AdsSeams::analytics()->AdvContentShow(placement, false);
}

void ShowRewardedVideoManager2::OnClicked() {
    const std::string placement = ReportedPlacement();
    if (!placement.empty()) AdsSeams::analytics()->AdvContentClick(placement, false);
}

void ShowRewardedVideoManager2::OnRewarded(const plugins::ads::IronSourcePlacement& placement) {
    engine::Debug::Log("ShowRewardedVideoManager2 " + placement.ToString());
    // Nothing is paid yet. The payment waits for the close, when the viewer is back in the game.
    isReward = true;
}

void ShowRewardedVideoManager2::OnClosed() {
    // There are three cases. Earned and unpaid pays the reward; not earned reports an interrupted
    // video; earned and already paid, which is a repeated close, does neither and goes on to the
    // close report.
    if (isReward && !rewardPaid_) {
        // Set before the payment call, so a close raised from inside VedioPlayDone cannot pay a
        // second time.
        rewardPaid_ = true;
        engine::Debug::Log("ShowRewardedVideoManager2 Reward Done");
        AdsSeams::analytics()->FlurryLogEvent("PLAY_REWARDED_VIDEO_ov");
        AdsSeams::Hold()->VedioPlayDone(rewardHandle);
    } else if (!isReward) {
        engine::Debug::Log("ShowRewardedVideoManager2 CLOSE Reward not GET");
        AdsSeams::analytics()->FlurryLogEvent("HOME_key_exit_interrupts_incentive_video");
        AdsSeams::Hold()->VideoNotFinished(rewardHandle);
    }
    const std::string placement = ReportedPlacement();
    if (!placement.empty()) AdsSeams::analytics()->AdvClose(placement, false);
    // Runs whether or not the reward was earned, because the battle was paused for the video and
    // not for its outcome.
    if (rewardHandle == REWARD_TYPE::UPGRADE) AdsSeams::Hold()->ResumeBattle();
}

void ShowRewardedVideoManager2::OnShowFailed(const plugins::ads::IronSourceError& error) {
    engine::Debug::LogWarning("ShowRewardedVideoManager2 show failed " + error.ToString());
    // No close follows a failed show: the battle the upgrade button paused must go on.
    if (rewardHandle == REWARD_TYPE::UPGRADE) AdsSeams::Hold()->ResumeBattle();
}

}  // namespace Script::Utils
