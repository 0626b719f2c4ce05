/*
 * Plays the ad network from flags that a test sets by hand, with no timers or loading of its own.
 * The test makes an ad ready, the game's show call consumes that readiness and marks the ad as
 * showing, and the test then finishes or closes it. Each step posts the matching events, while
 * counters and lists keep what was asked for. Videos and interstitials have separate flags and do
 * not block each other.
 */
#include "plugins/ads/ScriptedAdProvider.h"

#include <memory>

#include "engine/core/Log.h"
#include "plugins/ads/IronSource.h"

namespace plugins::ads {

ScriptedAdProvider& ScriptedAdProvider::Install() {
    // The cast relies on SetProvider returning the provider it was just given. The agent owns the
    // object, so the reference lasts only until the provider is replaced.
    return *static_cast<ScriptedAdProvider*>(
        IronSource::Agent().SetProvider(std::make_unique<ScriptedAdProvider>()));
}

void ScriptedAdProvider::MakeVideoReady(bool ready) {
    // Setting the same value again reports nothing, so an event means a real change.
    if (videoReady_ == ready) return;
    videoReady_ = ready;
    Post(AdEvent::Availability(ready));
}

void ScriptedAdProvider::showRewardedVideo(const std::string& placement) {
    // Recorded before the check, so refused shows count too. The last placement is the one that
    // reward and click events carry.
    placements_.push_back(placement);
    ++videoShows_;
    if (!videoReady_ || videoShowing_) {
        Post(AdEvent::Failure(AdEventKind::RewardedVideoAdShowFailed,
                              {IronSourceError::kNotReady, "no video available"}));
        return;
    }
    videoShowing_ = true;
    videoReady_ = false;
    Post(AdEvent::Of(AdEventKind::RewardedVideoAdOpened));
    Post(AdEvent::Availability(false));
    Post(AdEvent::Of(AdEventKind::RewardedVideoAdStarted));
}

void ScriptedAdProvider::FinishVideo() {
    if (!videoShowing_) {
        engine::Debug::LogWarning("ScriptedAdProvider: FinishVideo with no video showing");
        return;
    }
    // Readiness is not restored at the end; a second show needs another MakeVideoReady(true).
    Post(AdEvent::Of(AdEventKind::RewardedVideoAdEnded));
    SendVideoRewarded();
    SendVideoClosed();
}

void ScriptedAdProvider::CloseVideoEarly() {
    if (!videoShowing_) {
        engine::Debug::LogWarning("ScriptedAdProvider: CloseVideoEarly with no video showing");
        return;
    }
    SendVideoClosed();
}

void ScriptedAdProvider::SendVideoRewarded() {
    // Nothing checks that a video is showing, so a reward can be sent before any show, under the
    // default name, or after the close.
    const std::string name =
        placements_.empty() ? IronSourcePlacement::kDefaultName : placements_.back();
    Post(AdEvent::WithPlacement(AdEventKind::RewardedVideoAdRewarded,
                                IronSourcePlacement(name, "reward", 1)));
}

void ScriptedAdProvider::SendVideoClosed() {
    videoShowing_ = false;
    Post(AdEvent::Of(AdEventKind::RewardedVideoAdClosed));
}

void ScriptedAdProvider::ClickVideo() {
    const std::string name =
        placements_.empty() ? IronSourcePlacement::kDefaultName : placements_.back();
    Post(AdEvent::WithPlacement(AdEventKind::RewardedVideoAdClicked,
                                IronSourcePlacement(name, "reward", 1)));
}

void ScriptedAdProvider::MakeInterstitialReady() {
    // Unlike MakeVideoReady this posts on every call, whether or not the game asked for a load.
    interstitialReady_ = true;
    Post(AdEvent::Of(AdEventKind::InterstitialAdReady));
}

void ScriptedAdProvider::FailInterstitialLoad(const std::string& reason) {
    interstitialReady_ = false;
    Post(AdEvent::Failure(AdEventKind::InterstitialAdLoadFailed,
                          {IronSourceError::kNoFill, reason}));
}

void ScriptedAdProvider::showInterstitial(const std::string&) {
    // Counts attempts, refused ones included; the placement is not kept.
    ++interstitialShows_;
    if (!interstitialReady_ || interstitialShowing_) {
        Post(AdEvent::Failure(AdEventKind::InterstitialAdShowFailed,
                              {IronSourceError::kNotReady, "no interstitial loaded"}));
        return;
    }
    interstitialReady_ = false;
    interstitialShowing_ = true;
    Post(AdEvent::Of(AdEventKind::InterstitialAdOpened));
    Post(AdEvent::Of(AdEventKind::InterstitialAdShowSucceeded));
}

void ScriptedAdProvider::CloseInterstitial() {
    if (!interstitialShowing_) {
        engine::Debug::LogWarning("ScriptedAdProvider: CloseInterstitial with none showing");
        return;
    }
    interstitialShowing_ = false;
    Post(AdEvent::Of(AdEventKind::InterstitialAdClosed));
}

void ScriptedAdProvider::ClickInterstitial() {
    Post(AdEvent::Of(AdEventKind::InterstitialAdClicked));
}

}  // namespace plugins::ads
