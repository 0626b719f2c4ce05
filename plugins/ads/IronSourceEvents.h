#pragma once
// The receiver of the ad network's callbacks. The start scene holds one on the object named
// "IronSourceEvents"; it keeps itself across scene loads. The game subscribes to the static
// events below; they are raised on the main thread, at the start of a frame, in the order the
// network reported them.
#include "engine/core/Component.h"
#include "engine/ui/Event.h"
#include "plugins/ads/IronSourceTypes.h"

namespace plugins::ads {

class IronSourceEvents : public engine::ComponentOf<IronSourceEvents> {
  public:
    static inline engine::Event<bool> onRewardedVideoAvailabilityChangedEvent;
    static inline engine::Event<> onRewardedVideoAdOpenedEvent;
    static inline engine::Event<> onRewardedVideoAdStartedEvent;
    static inline engine::Event<> onRewardedVideoAdEndedEvent;
    static inline engine::Event<IronSourcePlacement> onRewardedVideoAdRewardedEvent;
    static inline engine::Event<> onRewardedVideoAdClosedEvent;
    static inline engine::Event<IronSourceError> onRewardedVideoAdShowFailedEvent;
    static inline engine::Event<IronSourcePlacement> onRewardedVideoAdClickedEvent;

    static inline engine::Event<> onInterstitialAdReadyEvent;
    static inline engine::Event<IronSourceError> onInterstitialAdLoadFailedEvent;
    static inline engine::Event<> onInterstitialAdOpenedEvent;
    static inline engine::Event<> onInterstitialAdClosedEvent;
    static inline engine::Event<> onInterstitialAdShowSucceededEvent;
    static inline engine::Event<IronSourceError> onInterstitialAdShowFailedEvent;
    static inline engine::Event<> onInterstitialAdClickedEvent;
    static inline engine::Event<> onInterstitialAdRewardedEvent;

    // A second receiver (the start scene loaded again) removes itself.
    void Awake() override;
    void OnDestroy() override;

    // The live receiver, if the scene made one.
    static IronSourceEvents* current();
    // Drops every listener (process reset).
    static void RemoveAllListeners();
    // Makes the process reset drop every listener (the agent does it when it is made).
    static void EnsureResetRegistered();
};

}  // namespace plugins::ads
