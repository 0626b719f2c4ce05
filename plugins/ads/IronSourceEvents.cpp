/*
 * Holds the single live receiver in a function-local static and ties it to the engine's reset.
 * Awake claims that slot or destroys the newcomer's object, and OnDestroy gives it up. The events
 * are static, so subscriptions do not depend on a receiver being alive and stay until they are
 * removed or the reset drops them.
 */
#include "plugins/ads/IronSourceEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace plugins::ads {

namespace {
engine::Ref<IronSourceEvents>& Current() {
    static engine::Ref<IronSourceEvents> current;
    // The initialiser of a static runs once, on the first call, so the reset callback is
    // registered a single time; EnsureResetRegistered needs no more than this call.
    static const bool once = [] {
        engine::OnReset([] {
            current = {};
            IronSourceEvents::RemoveAllListeners();
        });
        return true;
    }();
    (void)once;
    return current;
}
}  // namespace

void IronSourceEvents::Awake() {
    auto& current = Current();
    if (current && current.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    current = engine::Ref<IronSourceEvents>(this);
    if (!gameObject()->transform()->parent()) engine::DontDestroyOnLoad(gameObject());
}

void IronSourceEvents::OnDestroy() {
    auto& current = Current();
    // A duplicate destroyed by Awake must not clear the slot of the receiver that holds it.
    if (current.get() == this) current = {};
}

IronSourceEvents* IronSourceEvents::current() { return Current().get(); }

void IronSourceEvents::EnsureResetRegistered() { Current(); }

// The list is kept by hand: an event added to the class but not here would keep its listeners
// across a reset.
void IronSourceEvents::RemoveAllListeners() {
    onRewardedVideoAvailabilityChangedEvent.RemoveAllListeners();
    onRewardedVideoAdOpenedEvent.RemoveAllListeners();
    onRewardedVideoAdStartedEvent.RemoveAllListeners();
    onRewardedVideoAdEndedEvent.RemoveAllListeners();
    onRewardedVideoAdRewardedEvent.RemoveAllListeners();
    onRewardedVideoAdClosedEvent.RemoveAllListeners();
    onRewardedVideoAdShowFailedEvent.RemoveAllListeners();
    onRewardedVideoAdClickedEvent.RemoveAllListeners();
    onInterstitialAdReadyEvent.RemoveAllListeners();
    onInterstitialAdLoadFailedEvent.RemoveAllListeners();
    onInterstitialAdOpenedEvent.RemoveAllListeners();
    onInterstitialAdClosedEvent.RemoveAllListeners();
    onInterstitialAdShowSucceededEvent.RemoveAllListeners();
    onInterstitialAdShowFailedEvent.RemoveAllListeners();
    onInterstitialAdClickedEvent.RemoveAllListeners();
    onInterstitialAdRewardedEvent.RemoveAllListeners();
}

}  // namespace plugins::ads
