#pragma once
// The home screen's rating prompt: offered once per installation, on the home screen of the
// first level past the cloud setting C_RatePanelLevel, and never again once "RateShow" is set.
class RatePrompt {
  public:
    static constexpr const char* kShownKey = "RateShow";
    // Opens the rating panel (with no callbacks) when `chapter` is `ratePanelLevel` + 1 and the
    // preference is still 0 or less; stores it as 1. Returns whether it opened.
    static bool OfferAtHomeScreen(int chapter, int ratePanelLevel);
};
