/*
 * Simulates an ad network with two slots, one for rewarded videos and one for interstitials, that
 * move from idle through loading and ready to showing. Tick drives everything: it counts down
 * loads, then advances the ad on screen. Both kinds share one overlay and one play clock, so a
 * single ad can show at a time. Results leave as posted events, and showVideo_ decides which kind
 * a click or close is reported for.
 */
#include "plugins/ads/LocalAdProvider.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Settings.h"

namespace plugins::ads {

LocalAdProvider::Options LocalAdProvider::Options::FromSettings() {
    Options o;
    // Settings are forced into usable ranges: a negative delay becomes 0, and a fill rate of 1.5
    // becomes 1. The 0.1 second floor on both lengths matters because TickShow divides by them;
    // Options handed straight to the constructor skip these limits, so the caller must keep the
    // lengths above zero.
    o.loadDelaySeconds = std::max(0.0f, static_cast<float>(engine::Settings::GetDouble(
                                            "ads.loadDelaySeconds", o.loadDelaySeconds)));
    o.fillRate = std::clamp(engine::Settings::GetDouble("ads.fillRate", o.fillRate), 0.0, 1.0);
    o.videoSeconds = std::max(
        0.1f, static_cast<float>(engine::Settings::GetDouble("ads.videoSeconds", o.videoSeconds)));
    o.interstitialSeconds = std::max(0.1f, static_cast<float>(engine::Settings::GetDouble(
                                               "ads.interstitialSeconds", o.interstitialSeconds)));
    o.seed = static_cast<unsigned>(engine::Settings::GetInt("ads.seed", static_cast<int>(o.seed)));
    return o;
}

LocalAdProvider::LocalAdProvider() : LocalAdProvider(Options::FromSettings()) {}

LocalAdProvider::LocalAdProvider(const Options& options)
    : options_(options), rng_(options.seed), self_(std::make_shared<LocalAdProvider*>(this)) {}

LocalAdProvider::~LocalAdProvider() = default;

void LocalAdProvider::StartUnit(const std::string& adUnit) {
    // Only the rewarded video unit loads by itself. The Idle test means that starting the unit
    // again neither restarts a running countdown nor throws away a ready video.
    if (adUnit == IronSourceAdUnits::REWARDED_VIDEO && video_.state == State::Idle)
        BeginLoad(video_);
}

void LocalAdProvider::BeginLoad(Slot& slot) {
    slot.state = State::Loading;
    slot.loadLeft = options_.loadDelaySeconds;
}

LocalAdProvider::LoadOutcome LocalAdProvider::DrawLoad() {
    // Checked before the draw, so a load without internet takes no number from the seeded
    // sequence.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
        return LoadOutcome::NoInternet;
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // The draw lies in [0, 1), so a fill rate of 1 always fills and a rate of 0 never does.
    return draw(rng_) < options_.fillRate ? LoadOutcome::Filled : LoadOutcome::NoFill;
}

void LocalAdProvider::loadRewardedVideo() {
    if (video_.state == State::Idle) BeginLoad(video_);
}

void LocalAdProvider::loadInterstitial() {
    if (inter_.state == State::Idle) BeginLoad(inter_);
}

void LocalAdProvider::Tick(float dt) {
    // Loads go first, so the reload begun when a video closes in TickShow keeps its full delay
    // instead of losing this frame's time.
    TickLoads(dt);
    TickShow(dt);
}

void LocalAdProvider::TickLoads(float dt) {
    // The short circuit lets the countdown run only while loading. With a delay of 2 and ticks of
    // 0.5 the fourth tick draws; with a delay of 0 the next tick does, never the load call itself.
    if (video_.state == State::Loading && (video_.loadLeft -= dt) <= 0) {
        if (DrawLoad() == LoadOutcome::Filled) {
            video_.state = State::Ready;
            Post(AdEvent::Availability(true));
        } else {
            BeginLoad(video_);  // rewarded videos keep trying on their own
        }
    }
    if (inter_.state == State::Loading && (inter_.loadLeft -= dt) <= 0) {
        switch (DrawLoad()) {
            case LoadOutcome::Filled:
                inter_.state = State::Ready;
                Post(AdEvent::Of(AdEventKind::InterstitialAdReady));
                break;
            case LoadOutcome::NoFill:
                // Back to Idle, because loadInterstitial ignores the call in any other state; a
                // new attempt has to be asked for.
                inter_.state = State::Idle;
                Post(AdEvent::Failure(AdEventKind::InterstitialAdLoadFailed,
                                      {IronSourceError::kNoFill, "no fill"}));
                break;
            case LoadOutcome::NoInternet:
                inter_.state = State::Idle;
                Post(AdEvent::Failure(AdEventKind::InterstitialAdLoadFailed,
                                      {IronSourceError::kNoInternet, "no internet connection"}));
                break;
        }
    }
}

void LocalAdProvider::showRewardedVideo(const std::string& placement) {
    // Tested before the slot's state because the overlay may belong to an interstitial. A ready
    // video refused here stays ready for a later show.
    if (overlay_) {
        Post(AdEvent::Failure(AdEventKind::RewardedVideoAdShowFailed,
                              {IronSourceError::kAlreadyShowing, "an ad is already showing"}));
        return;
    }
    if (video_.state != State::Ready) {
        Post(AdEvent::Failure(AdEventKind::RewardedVideoAdShowFailed,
                              {IronSourceError::kNotReady, "no video available"}));
        return;
    }
    video_.state = State::Showing;
    Open(true, placement);
    Post(AdEvent::Of(AdEventKind::RewardedVideoAdOpened));
    // The slot has already left Ready, so this report agrees with isRewardedVideoAvailable.
    Post(AdEvent::Availability(false));
    Post(AdEvent::Of(AdEventKind::RewardedVideoAdStarted));
}

void LocalAdProvider::showInterstitial(const std::string& placement) {
    // A video on screen blocks an interstitial in the same way, and a loaded one is kept.
    if (overlay_) {
        Post(AdEvent::Failure(AdEventKind::InterstitialAdShowFailed,
                              {IronSourceError::kAlreadyShowing, "an ad is already showing"}));
        return;
    }
    if (inter_.state != State::Ready) {
        Post(AdEvent::Failure(AdEventKind::InterstitialAdShowFailed,
                              {IronSourceError::kNotReady, "no interstitial loaded"}));
        return;
    }
    inter_.state = State::Showing;
    Open(false, placement);
    Post(AdEvent::Of(AdEventKind::InterstitialAdOpened));
    Post(AdEvent::Of(AdEventKind::InterstitialAdShowSucceeded));
}

void LocalAdProvider::Open(bool video, const std::string& placement) {
    showVideo_ = video;
    placement_ = placement;
    played_ = 0;
    // The callbacks capture the weak pointer and not this, since a plain pointer could not tell
    // them that the provider is gone.
    std::weak_ptr<LocalAdProvider*> weak = self_;
    auto onClose = [weak] {
        if (auto self = weak.lock()) (*self)->CloseShow(false);
    };
    auto onClick = [weak] {
        if (auto self = weak.lock()) (*self)->ClickShow();
    };
    const AdOverlay::Look look = video ? AdOverlay::Look{"Rewarded video", "X", "Reward in {} s"}
                                       : AdOverlay::Look{"Advertisement", "Skip", "Closes in {} s"};
    overlay_ = std::make_unique<AdOverlay>(look, onClose, onClick);
    // A tick of zero length puts the starting progress on the overlay now instead of at the next
    // Tick.
    TickShow(0);
}

void LocalAdProvider::TickShow(float dt) {
    if (!overlay_) return;
    if (!overlay_->alive()) {  // taken down from outside: nothing was watched
        CloseShow(false);
        return;
    }
    const float length = showVideo_ ? options_.videoSeconds : options_.interstitialSeconds;
    // A pause stops only the play clock; load countdowns go on. At 6 of 15 seconds the overlay
    // gets a progress of 0.4 and 9 seconds left.
    if (!paused_) played_ += dt;
    if (played_ >= length) {
        CloseShow(true);
        return;
    }
    overlay_->ShowProgress(played_ / length, length - played_);
}

void LocalAdProvider::ClickShow() {
    // A click only reports; the ad stays open and its clock runs on.
    if (!overlay_) return;
    if (showVideo_)
        Post(AdEvent::WithPlacement(AdEventKind::RewardedVideoAdClicked,
                                    IronSourcePlacement(placement_, "reward", 1)));
    else
        Post(AdEvent::Of(AdEventKind::InterstitialAdClicked));
}

void LocalAdProvider::CloseShow(bool watched) {
    if (!overlay_) return;
    // Clearing the overlay first makes a second call return at the check above, so each show
    // reports one close. The watched flag matters only for videos: an interstitial reports the
    // same close either way.
    overlay_.reset();
    if (showVideo_) {
        if (watched) {
            Post(AdEvent::Of(AdEventKind::RewardedVideoAdEnded));
            Post(AdEvent::WithPlacement(AdEventKind::RewardedVideoAdRewarded,
                                        IronSourcePlacement(placement_, "reward", 1)));
        }
        Post(AdEvent::Of(AdEventKind::RewardedVideoAdClosed));
        BeginLoad(video_);
    } else {
        Post(AdEvent::Of(AdEventKind::InterstitialAdClosed));
        inter_.state = State::Idle;
    }
}

}  // namespace plugins::ads
