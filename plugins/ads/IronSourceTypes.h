#pragma once
// Small value types of the ad network's plug-in: ad unit names, errors and reward placements.
#include <string>

namespace plugins::ads {

// The ad units an application starts the network with.
struct IronSourceAdUnits {
    static constexpr const char* REWARDED_VIDEO = "rewardedvideo";
    static constexpr const char* INTERSTITIAL = "interstitial";
    static constexpr const char* OFFERWALL = "offerwall";
    static constexpr const char* BANNER = "banner";
};

class IronSourceError {
  public:
    // Codes the stand-in reports.
    static constexpr int kNoFill = 1;
    static constexpr int kNoInternet = 2;
    static constexpr int kNotReady = 3;
    static constexpr int kNotInitialised = 4;
    static constexpr int kAlreadyShowing = 5;

    IronSourceError() = default;
    IronSourceError(int code, std::string description)
        : code_(code), description_(std::move(description)) {}

    int getCode() const { return code_; }
    int getErrorCode() const { return code_; }
    const std::string& getDescription() const { return description_; }
    // "code 1: no fill"
    std::string ToString() const;

  private:
    int code_ = 0;
    std::string description_;
};

// Where a rewarded video was shown and what it pays in the network's own terms (the game pays
// its own rewards and only reads the text).
class IronSourcePlacement {
  public:
    static constexpr const char* kDefaultName = "DefaultRewardedVideo";

    IronSourcePlacement() = default;
    IronSourcePlacement(std::string name, std::string rewardName, int rewardAmount)
        : name_(std::move(name)), rewardName_(std::move(rewardName)), rewardAmount_(rewardAmount) {}

    const std::string& getPlacementName() const { return name_; }
    const std::string& getRewardName() const { return rewardName_; }
    int getRewardAmount() const { return rewardAmount_; }
    // "DefaultRewardedVideo: 1 reward"
    std::string ToString() const;

  private:
    std::string name_;
    std::string rewardName_;
    int rewardAmount_ = 0;
};

}  // namespace plugins::ads
