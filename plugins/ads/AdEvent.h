#pragma once
// One callback of the ad network, as a provider reports it. The agent queues these and hands
// them to IronSourceEvents on the main thread.
#include <utility>

#include "plugins/ads/IronSourceTypes.h"

namespace plugins::ads {

enum class AdEventKind {
    RewardedVideoAvailabilityChanged,
    RewardedVideoAdOpened,
    RewardedVideoAdStarted,
    RewardedVideoAdEnded,
    RewardedVideoAdRewarded,
    RewardedVideoAdClosed,
    RewardedVideoAdShowFailed,
    RewardedVideoAdClicked,
    InterstitialAdReady,
    InterstitialAdLoadFailed,
    InterstitialAdOpened,
    InterstitialAdClosed,
    InterstitialAdShowSucceeded,
    InterstitialAdShowFailed,
    InterstitialAdClicked,
    InterstitialAdRewarded,
};

struct AdEvent {
    AdEventKind kind;
    bool available = false;         // availability changes
    IronSourcePlacement placement;  // rewarded and clicked videos
    IronSourceError error;          // failures

    static AdEvent Of(AdEventKind k) { return AdEvent{k}; }
    static AdEvent Availability(bool available) {
        AdEvent e{AdEventKind::RewardedVideoAvailabilityChanged};
        e.available = available;
        return e;
    }
    static AdEvent WithPlacement(AdEventKind k, IronSourcePlacement p) {
        AdEvent e{k};
        e.placement = std::move(p);
        return e;
    }
    static AdEvent Failure(AdEventKind k, IronSourceError err) {
        AdEvent e{k};
        e.error = std::move(err);
        return e;
    }
};

// Where providers report; safe to call from any thread.
class AdEventSink {
  public:
    virtual ~AdEventSink() = default;
    virtual void Post(AdEvent event) = 0;
};

}  // namespace plugins::ads
