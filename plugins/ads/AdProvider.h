#pragma once
// What stands behind the plug-in's agent: something that loads and shows rewarded videos and
// interstitials and reports what happens through the sink the agent attaches. The agent calls a
// provider only for ad units the application started, and only on the main thread.
#include <string>

#include "plugins/ads/AdEvent.h"

namespace plugins::ads {

class AdProvider {
  public:
    virtual ~AdProvider() = default;

    void Attach(AdEventSink* sink) { sink_ = sink; }

    // The application started this ad unit (IronSourceAdUnits).
    virtual void StartUnit(const std::string& adUnit) = 0;
    // Once a frame, in real (unscaled) seconds.
    virtual void Tick(float /*realDt*/) {}
    virtual void SetPaused(bool /*paused*/) {}
    // Rewarded videos load by themselves; this asks for one now if none is loaded or loading.
    virtual void loadRewardedVideo() {}
    virtual bool isRewardedVideoAvailable() const = 0;
    virtual void showRewardedVideo(const std::string& placement) = 0;
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial(const std::string& placement) = 0;
    // A short name for the integration report.
    virtual const char* Name() const = 0;

  protected:
    void Post(AdEvent event) const {
        if (sink_) sink_->Post(std::move(event));
    }

  private:
    AdEventSink* sink_ = nullptr;
};

}  // namespace plugins::ads
