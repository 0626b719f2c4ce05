#pragma once
// An ad network driven by the test: nothing happens until the test says so. It records what the
// game asked for. Events reach IronSourceEvents at the start of the next frame, as from the
// network.
#include <string>
#include <vector>

#include "plugins/ads/AdProvider.h"

namespace plugins::ads {

class ScriptedAdProvider : public AdProvider {
  public:
    // Makes one and puts it behind IronSource::Agent().
    static ScriptedAdProvider& Install();

    // ---- the test's side
    // A video becomes available (or is withdrawn); an availability change is reported.
    void MakeVideoReady(bool ready = true);
    // The video on screen plays to its end: ended, rewarded (with the placement), closed.
    void FinishVideo();
    // The viewer leaves the video early: closed only.
    void CloseVideoEarly();
    // Parts of a video's course, for tests of odd orders.
    void SendVideoRewarded();
    void SendVideoClosed();
    void ClickVideo();
    // The interstitial asked for loads, or fails to.
    void MakeInterstitialReady();
    void FailInterstitialLoad(const std::string& reason = "no fill");
    // The interstitial on screen is closed (or clicked).
    void CloseInterstitial();
    void ClickInterstitial();

    bool videoShowing() const { return videoShowing_; }
    bool interstitialShowing() const { return interstitialShowing_; }
    int videoShows() const { return videoShows_; }
    int interstitialLoads() const { return interstitialLoads_; }
    int interstitialShows() const { return interstitialShows_; }
    const std::vector<std::string>& videoPlacements() const { return placements_; }
    const std::vector<std::string>& startedUnits() const { return units_; }

    // ---- the provider's side
    void StartUnit(const std::string& adUnit) override { units_.push_back(adUnit); }
    bool isRewardedVideoAvailable() const override { return videoReady_; }
    void showRewardedVideo(const std::string& placement) override;
    void loadInterstitial() override { ++interstitialLoads_; }
    bool isInterstitialReady() const override { return interstitialReady_; }
    void showInterstitial(const std::string& placement) override;
    const char* Name() const override { return "scripted"; }

  private:
    std::vector<std::string> units_;
    std::vector<std::string> placements_;
    bool videoReady_ = false;
    bool videoShowing_ = false;
    bool interstitialReady_ = false;
    bool interstitialShowing_ = false;
    int videoShows_ = 0;
    int interstitialLoads_ = 0;
    int interstitialShows_ = 0;
};

}  // namespace plugins::ads
