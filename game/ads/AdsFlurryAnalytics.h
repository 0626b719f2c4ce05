#pragma once
// The advertising managers' reports sent through FlurryTools: what they use unless another
// AdsAnalytics is installed.
#include "game/ads/AdsAnalytics.h"

namespace Script::Utils {

class AdsFlurryAnalytics : public AdsAnalytics {
  public:
    void FlurryLogEvent(const std::string& eventName) override;
    void AdvPageShow(const std::string& key, bool isReady, bool isInter) override;
    void AdvShowClick(const std::string& key, bool isInter) override;
    void AdvContentShow(const std::string& key, bool isInter) override;
    void AdvContentClick(const std::string& key, bool isInter) override;
    void AdvClose(const std::string& key, bool isInter) override;
};

}  // namespace Script::Utils
