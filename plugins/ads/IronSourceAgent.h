#pragma once
// The ad network's agent: the calls the game makes (reached as IronSource::Agent()). It starts
// ad units, forwards loads and shows to the provider behind it, and delivers the provider's
// callbacks to IronSourceEvents on the main thread at the start of each frame.
//
// Calls for an ad unit the application has not started are refused: logged, and a show or load
// answers with its failure event, as the network does.
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "plugins/ads/AdEvent.h"
#include "plugins/ads/AdProvider.h"

namespace plugins::ads {

class IronSourceAgent : public AdEventSink {
  public:
    IronSourceAgent();
    ~IronSourceAgent() override;
    IronSourceAgent(const IronSourceAgent&) = delete;
    IronSourceAgent& operator=(const IronSourceAgent&) = delete;

    // Starts every ad unit, or the listed ones; a later call adds units. An empty key starts
    // nothing.
    void init(const std::string& appKey);
    void init(const std::string& appKey, const std::vector<std::string>& adUnits);
    void setConsent(bool consent);
    void setAdaptersDebug(bool enabled);
    // When on, a rewarded video reads as unavailable while the device has no internet, and the
    // change is reported as an availability change.
    void shouldTrackNetworkState(bool track);
    // Writes a report of the set-up to the log.
    void validateIntegration();
    // Pausing the application pauses a video that is playing.
    void onApplicationPause(bool isPaused);

    void loadRewardedVideo();
    bool isRewardedVideoAvailable() const;
    void showRewardedVideo();
    void showRewardedVideo(const std::string& placementName);

    void loadInterstitial();
    bool isInterstitialReady() const;
    void showInterstitial();
    void showInterstitial(const std::string& placementName);

    // ---- the stand-in's own side
    // Replaces the provider (the local one is made at the first init when none was set).
    // Units already started are started on the new provider too.
    AdProvider* SetProvider(std::unique_ptr<AdProvider> provider);
    AdProvider* provider() const { return provider_.get(); }
    const std::string& appKey() const { return appKey_; }
    bool IsUnitStarted(const std::string& adUnit) const { return units_.count(adUnit) > 0; }
    std::optional<bool> consent() const { return consent_; }
    bool adaptersDebug() const { return adaptersDebug_; }
    bool tracksNetworkState() const { return trackNetwork_; }

    // Thread-safe: queued for the next delivery.
    void Post(AdEvent event) override;
    // Ticks the provider and hands every queued event to IronSourceEvents (the frame hook
    // calls it).
    void Pump(float realDt);
    void DeliverEvents();

  private:
    bool NetworkUp() const;
    bool Refuse(const char* call, const char* unit) const;
    void Deliver(const AdEvent& e);
    void NoteAvailability(bool providerAvailable);
    AdProvider& EnsureProvider();

    std::unique_ptr<AdProvider> provider_;
    std::string appKey_;
    std::set<std::string> units_;
    std::optional<bool> consent_;
    bool adaptersDebug_ = false;
    bool trackNetwork_ = false;
    bool reportedAvailable_ = false;
    std::mutex queueMutex_;
    std::vector<AdEvent> queue_;
    int hook_ = 0;
};

}  // namespace plugins::ads
