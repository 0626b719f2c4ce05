#pragma once
// Decides whether an interstitial may be shown at the moments the game offers one (between
// towers, after a won level, on retry after a loss) and shows it. Held back while the player's
// level is not above C_InterStartLevel, for C_InterTimeCd seconds after the last one, and, unless
// forced, when advertisements were removed (adsCost). The cool-down lives in memory only.
#include <cstdint>

namespace Script::Utils {

class ShowInterstitialManager2 {
  public:
    static constexpr const char* kPlacement = "CHAPTEREND";

    // Made on first use (and Init run); dropped by the process reset.
    static ShowInterstitialManager2& Instance();
    ~ShowInterstitialManager2();
    ShowInterstitialManager2(const ShowInterstitialManager2&) = delete;
    ShowInterstitialManager2& operator=(const ShowInterstitialManager2&) = delete;

    void Init();
    // `level` is only logged; `retry` has no effect.
    void ShowInterstitial(bool force, int level, bool retry);
    // Asks the network to load one.
    void LoadInterstitialViedo();

    // The two moments ruled by remote switches, so that their callers share one rule: between
    // two towers of a level of more than two towers (C_MidInterSwitch), and when the finish
    // panel of a won level is confirmed (C_WinInterSwitch). Not forced, not a retry.
    void ShowInterstitialBetweenTowers(int towerCount, int level);
    void ShowInterstitialAfterWin(int level);

    // When the last interstitial was shown, in milliseconds since 1970-01-01 00:00 UTC; 0 until
    // the first.
    int64_t lastVideoTime = 0;

  private:
    ShowInterstitialManager2() = default;
    bool InDeadTime(int64_t now) const;

    bool subscribed_ = false;
    int listeners_[6] = {};
};

}  // namespace Script::Utils
