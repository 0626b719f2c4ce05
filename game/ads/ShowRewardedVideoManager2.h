#pragma once
// Shows a rewarded video for a button and, when the network reports the video watched and
// closed, hands the reward to the interface controller (AdsSeams::VedioPlayDone) under the
// REWARD_TYPE the button asked for, once per earned video. Every step is reported to analytics.
#include <string>

#include "game/ads/REWARD_TYPE.h"
#include "plugins/ads/IronSourceTypes.h"

namespace Script::Utils {

class ShowRewardedVideoManager2 {
  public:
    // Made on first use (and Init run); dropped by the process reset.
    static ShowRewardedVideoManager2& Instance();
    ~ShowRewardedVideoManager2();
    ShowRewardedVideoManager2(const ShowRewardedVideoManager2&) = delete;
    ShowRewardedVideoManager2& operator=(const ShowRewardedVideoManager2&) = delete;

    // Subscribes to the network's rewarded-video events.
    void Init();
    // False without internet, else whether the network has a video.
    bool RewardVideoIsReady() const;
    void ShowAdVideo(REWARD_TYPE _rtype);
    // The network loads rewarded videos by itself; this only notes the request.
    void LoadRewardVideo();

    // The type of the last requested video (set by every ShowAdVideo, also when nothing shows).
    REWARD_TYPE rewardHandle = REWARD_TYPE::RELIVE;
    // Cleared when a video starts; set once the viewer earned the reward.
    bool isReward = false;

  private:
    ShowRewardedVideoManager2() = default;
    void OnAvailabilityChanged(bool available);
    void OnOpened();
    void OnClicked();
    void OnRewarded(const plugins::ads::IronSourcePlacement& placement);
    void OnClosed();
    void OnShowFailed(const plugins::ads::IronSourceError& error);
    // The placement of rewardHandle for content and close reports; "" for UPGRADE2, which has
    // none.
    std::string ReportedPlacement() const;

    // The earned reward of the video on screen was paid: a repeated close pays nothing more.
    bool rewardPaid_ = false;
    bool subscribed_ = false;
    int listeners_[6] = {};
};

}  // namespace Script::Utils
