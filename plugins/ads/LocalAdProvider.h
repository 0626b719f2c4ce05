#pragma once
// The ad network as the desktop build has it: ads "load" after a delay and fill at a rate, both
// build settings, and play as a full-screen overlay (AdOverlay).
//
// Settings: "ads.loadDelaySeconds" (2), "ads.fillRate" (1, from 0 to 1), "ads.videoSeconds"
// (15), "ads.interstitialSeconds" (5), "ads.seed" (fill draws; their own source, so ads never
// change the game's random sequence).
//
// Rewarded videos load by themselves once the unit is started and again after each show; a
// load that does not fill, or finds no internet, tries again after the delay. A video watched to
// the end reports ended, rewarded, closed; closed early, only closed. An interstitial loads when
// asked; it can be closed at once and closes by itself at its end.
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "plugins/ads/AdOverlay.h"
#include "plugins/ads/AdProvider.h"

namespace plugins::ads {

class LocalAdProvider : public AdProvider {
  public:
    struct Options {
        float loadDelaySeconds = 2.0f;
        double fillRate = 1.0;
        float videoSeconds = 15.0f;
        float interstitialSeconds = 5.0f;
        unsigned seed = 20240u;
        static Options FromSettings();
    };

    LocalAdProvider();
    explicit LocalAdProvider(const Options& options);
    ~LocalAdProvider() override;

    void StartUnit(const std::string& adUnit) override;
    void Tick(float realDt) override;
    void SetPaused(bool paused) override { paused_ = paused; }
    void loadRewardedVideo() override;
    bool isRewardedVideoAvailable() const override { return video_.state == State::Ready; }
    void showRewardedVideo(const std::string& placement) override;
    void loadInterstitial() override;
    bool isInterstitialReady() const override { return inter_.state == State::Ready; }
    void showInterstitial(const std::string& placement) override;
    const char* Name() const override { return "local"; }

    const Options& options() const { return options_; }
    bool showing() const { return overlay_ != nullptr; }

  private:
    enum class State { Idle, Loading, Ready, Showing };
    struct Slot {
        State state = State::Idle;
        float loadLeft = 0;
    };
    enum class LoadOutcome { Filled, NoFill, NoInternet };

    void BeginLoad(Slot& slot);
    LoadOutcome DrawLoad();
    void TickLoads(float dt);
    void TickShow(float dt);
    void Open(bool video, const std::string& placement);
    void CloseShow(bool watched);
    void ClickShow();

    Options options_;
    std::mt19937 rng_;
    Slot video_;
    Slot inter_;
    bool paused_ = false;
    // The ad on screen.
    bool showVideo_ = false;
    std::string placement_;
    float played_ = 0;
    std::unique_ptr<AdOverlay> overlay_;
    // Overlay buttons hold this weakly: a click after the provider is gone does nothing.
    std::shared_ptr<LocalAdProvider*> self_;
};

}  // namespace plugins::ads
