/*
 * Stands between the game's ad calls and a single AdProvider. Load and show calls go through to
 * the provider once their ad unit is started; what the provider posts is queued under a lock and
 * handed to IronSourceEvents by Pump, which runs from an engine hook in the Input phase. Started
 * units are remembered, so a provider set later is told about them too. Rewarded-video
 * availability is combined with the network state, and the game hears of it when the result
 * changes.
 */
#include "plugins/ads/IronSourceAgent.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "plugins/ads/IronSourceEvents.h"
#include "plugins/ads/LocalAdProvider.h"

namespace plugins::ads {

namespace {
// The names are indexed by the enum's value, so they must stay in the order of AdEventKind. A
// value past the end gives "unknown".
const char* KindName(AdEventKind k) {
    static const char* const names[] = {"rewarded video availability changed",
                                        "rewarded video opened",
                                        "rewarded video started",
                                        "rewarded video ended",
                                        "rewarded video rewarded",
                                        "rewarded video closed",
                                        "rewarded video show failed",
                                        "rewarded video clicked",
                                        "interstitial ready",
                                        "interstitial load failed",
                                        "interstitial opened",
                                        "interstitial closed",
                                        "interstitial show succeeded",
                                        "interstitial show failed",
                                        "interstitial clicked",
                                        "interstitial rewarded"};
    const auto i = static_cast<size_t>(k);
    return i < std::size(names) ? names[i] : "unknown";
}

const char* const kAllUnits[] = {IronSourceAdUnits::REWARDED_VIDEO, IronSourceAdUnits::INTERSTITIAL,
                                 IronSourceAdUnits::OFFERWALL, IronSourceAdUnits::BANNER};
}  // namespace

IronSourceAgent::IronSourceAgent() {
    IronSourceEvents::EnsureResetRegistered();
    hook_ = engine::Engine::Get().AddHook(engine::Phase::Input,
                                          [this] { Pump(engine::Time::unscaledDeltaTime()); });
}

// The hook's callback holds `this`, so it has to be removed before the agent is gone.
IronSourceAgent::~IronSourceAgent() { engine::Engine::Get().RemoveHook(hook_); }

void IronSourceAgent::init(const std::string& appKey) {
    init(appKey, std::vector<std::string>(std::begin(kAllUnits), std::end(kAllUnits)));
}

// May be called again with the same key to add units. After a call with the rewarded video alone,
// one with the rewarded video and the interstitial starts just the interstitial.
void IronSourceAgent::init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    // An empty key is refused, which lets an empty appKey_ mean "not initialised" in the check
    // below and in validateIntegration.
    if (appKey.empty()) {
        engine::Debug::LogError("IronSource: init without an application key; nothing started");
        return;
    }
    if (!appKey_.empty() && appKey != appKey_) {
        engine::Debug::LogError(
            fmt::format("IronSource: init with a second application key ignored ({})", appKey));
        return;
    }
    appKey_ = appKey;
    // The provider must exist before new units are recorded. A provider made here is started with
    // the units already in the set, and the loop then starts the new ones, so no unit is started
    // twice.
    AdProvider& p = EnsureProvider();
    for (const std::string& unit : adUnits) {
        if (!units_.insert(unit).second) continue;
        if (adaptersDebug_) engine::Debug::Log(fmt::format("IronSource: start unit {}", unit));
        p.StartUnit(unit);
    }
}

void IronSourceAgent::setConsent(bool consent) { consent_ = consent; }

void IronSourceAgent::setAdaptersDebug(bool enabled) { adaptersDebug_ = enabled; }

void IronSourceAgent::shouldTrackNetworkState(bool track) { trackNetwork_ = track; }

void IronSourceAgent::validateIntegration() {
    std::string units;
    for (const auto& u : units_)
        units += (units.empty() ? "" : ", ") + u;
    // The report says whether a key is set but doesn't print it.
    engine::Debug::Log(fmt::format(
        "IronSource integration: application key {}, units [{}], provider {}, consent {}",
        appKey_.empty() ? "missing" : "set", units, provider_ ? provider_->Name() : "none",
        consent_ ? (*consent_ ? "given" : "refused") : "not set"));
}

void IronSourceAgent::onApplicationPause(bool isPaused) {
    if (provider_) provider_->SetPaused(isPaused);
}

// Returns true when the call must not go on, after logging a warning. Callers use provider_
// without a check of their own right after a false, so the test for a provider has to stay here.
bool IronSourceAgent::Refuse(const char* call, const char* unit) const {
    if (provider_ && IsUnitStarted(unit)) return false;
    engine::Debug::LogWarning(
        fmt::format("IronSource: {} before the {} unit was started", call, unit));
    return true;
}

void IronSourceAgent::loadRewardedVideo() {
    if (Refuse("loadRewardedVideo", IronSourceAdUnits::REWARDED_VIDEO)) return;
    provider_->loadRewardedVideo();
}

bool IronSourceAgent::NetworkUp() const {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Can be asked at any time: before the unit is started the answer is a plain false with no
// warning. With network tracking on, a loaded video also counts as unavailable while offline.
bool IronSourceAgent::isRewardedVideoAvailable() const {
    if (!provider_ || !IsUnitStarted(IronSourceAdUnits::REWARDED_VIDEO)) return false;
    if (trackNetwork_ && !NetworkUp()) return false;
    return provider_->isRewardedVideoAvailable();
}

void IronSourceAgent::showRewardedVideo() { showRewardedVideo(IronSourcePlacement::kDefaultName); }

void IronSourceAgent::showRewardedVideo(const std::string& placementName) {
    if (Refuse("showRewardedVideo", IronSourceAdUnits::REWARDED_VIDEO)) {
        // The failure goes through the queue like one from the provider, so the game's handler
        // runs at a later delivery and not inside this call.
        Post(AdEvent::Failure(AdEventKind::RewardedVideoAdShowFailed,
                              {IronSourceError::kNotInitialised, "rewarded video not started"}));
        return;
    }
    provider_->showRewardedVideo(placementName);
}

void IronSourceAgent::loadInterstitial() {
    if (Refuse("loadInterstitial", IronSourceAdUnits::INTERSTITIAL)) {
        Post(AdEvent::Failure(AdEventKind::InterstitialAdLoadFailed,
                              {IronSourceError::kNotInitialised, "interstitial not started"}));
        return;
    }
    provider_->loadInterstitial();
}

bool IronSourceAgent::isInterstitialReady() const {
    return provider_ && IsUnitStarted(IronSourceAdUnits::INTERSTITIAL) &&
           provider_->isInterstitialReady();
}

void IronSourceAgent::showInterstitial() { showInterstitial("DefaultInterstitial"); }

void IronSourceAgent::showInterstitial(const std::string& placementName) {
    if (Refuse("showInterstitial", IronSourceAdUnits::INTERSTITIAL)) {
        Post(AdEvent::Failure(AdEventKind::InterstitialAdShowFailed,
                              {IronSourceError::kNotInitialised, "interstitial not started"}));
        return;
    }
    provider_->showInterstitial(placementName);
}

// Replaces and destroys the previous provider; null leaves the agent without one. The agent owns
// the provider, so the returned pointer holds only until the next replacement.
AdProvider* IronSourceAgent::SetProvider(std::unique_ptr<AdProvider> provider) {
    provider_ = std::move(provider);
    if (!provider_) return nullptr;
    // The sink has to be attached before units start, because an event posted by a provider
    // without a sink is dropped.
    provider_->Attach(this);
    for (const auto& unit : units_)
        provider_->StartUnit(unit);
    return provider_.get();
}

AdProvider& IronSourceAgent::EnsureProvider() {
    // A provider set beforehand is kept; the local one is made only when there is none.
    if (!provider_) SetProvider(std::make_unique<LocalAdProvider>());
    return *provider_;
}

void IronSourceAgent::Post(AdEvent event) {
    // Providers may post from any thread, so the queue is touched only under this lock.
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(event));
}

void IronSourceAgent::Pump(float realDt) {
    // Ticking comes before delivery, so events the provider posts during its tick reach the game
    // in the same pump.
    if (provider_) provider_->Tick(realDt);
    DeliverEvents();
    // A lost connection hides a loaded video from the game, and its return shows it again.
    if (trackNetwork_ && provider_ && IsUnitStarted(IronSourceAdUnits::REWARDED_VIDEO))
        NoteAvailability(provider_->isRewardedVideoAvailable());
}

void IronSourceAgent::DeliverEvents() {
    std::vector<AdEvent> batch;
    {
        std::lock_guard lock(queueMutex_);
        // The queue is emptied under the lock but delivered after it is released. A handler can
        // therefore call the agent and cause another Post without meeting the held lock; that
        // event waits for the next pump.
        batch.swap(queue_);
    }
    for (const AdEvent& e : batch)
        Deliver(e);
}

void IronSourceAgent::NoteAvailability(bool providerAvailable) {
    // With tracking on and a video loaded, losing the network reports false once, and its return
    // reports true once. With tracking off the provider's word alone counts.
    const bool available = providerAvailable && (!trackNetwork_ || NetworkUp());
    if (available == reportedAvailable_) return;
    reportedAvailable_ = available;
    IronSourceEvents::onRewardedVideoAvailabilityChangedEvent.Invoke(available);
}

void IronSourceAgent::Deliver(const AdEvent& e) {
    using K = AdEventKind;
    using E = IronSourceEvents;
    if (adaptersDebug_) engine::Debug::Log(fmt::format("IronSource: {}", KindName(e.kind)));
    switch (e.kind) {
        case K::RewardedVideoAvailabilityChanged:
            // Not passed straight to the event: the provider's news may repeat the last report or
            // be overruled by a lost connection.
            NoteAvailability(e.available);
            break;
        case K::RewardedVideoAdOpened:
            E::onRewardedVideoAdOpenedEvent.Invoke();
            break;
        case K::RewardedVideoAdStarted:
            E::onRewardedVideoAdStartedEvent.Invoke();
            break;
        case K::RewardedVideoAdEnded:
            E::onRewardedVideoAdEndedEvent.Invoke();
            break;
        case K::RewardedVideoAdRewarded:
            // The placement is passed on, so the handler can tell which one earned the reward.
            E::onRewardedVideoAdRewardedEvent.Invoke(e.placement);
            break;
        case K::RewardedVideoAdClosed:
            E::onRewardedVideoAdClosedEvent.Invoke();
            break;
        case K::RewardedVideoAdShowFailed:
            E::onRewardedVideoAdShowFailedEvent.Invoke(e.error);
            break;
        case K::RewardedVideoAdClicked:
            E::onRewardedVideoAdClickedEvent.Invoke(e.placement);
            break;
        case K::InterstitialAdReady:
            E::onInterstitialAdReadyEvent.Invoke();
            break;
        case K::InterstitialAdLoadFailed:
            E::onInterstitialAdLoadFailedEvent.Invoke(e.error);
            break;
        case K::InterstitialAdOpened:
            E::onInterstitialAdOpenedEvent.Invoke();
            break;
        case K::InterstitialAdClosed:
            E::onInterstitialAdClosedEvent.Invoke();
            break;
        case K::InterstitialAdShowSucceeded:
            E::onInterstitialAdShowSucceededEvent.Invoke();
            break;
        case K::InterstitialAdShowFailed:
            E::onInterstitialAdShowFailedEvent.Invoke(e.error);
            break;
        case K::InterstitialAdClicked:
            E::onInterstitialAdClickedEvent.Invoke();
            break;
        case K::InterstitialAdRewarded:
            E::onInterstitialAdRewardedEvent.Invoke();
            break;
    }
}

}  // namespace plugins::ads
