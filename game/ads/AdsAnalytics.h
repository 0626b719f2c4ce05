#pragma once
// The analytics reports the advertising managers send, as FlurryTools offers them
// (AdsFlurryAnalytics forwards them there); another implementation can be installed with
// AdsSeams::UseAnalytics.
#include <string>

namespace Script::Utils {

class AdsAnalytics {
  public:
    virtual ~AdsAnalytics() = default;
    virtual void FlurryLogEvent(const std::string& eventName) = 0;
    virtual void AdvPageShow(const std::string& key, bool isReady, bool isInter) = 0;
    virtual void AdvShowClick(const std::string& key, bool isInter) = 0;
    virtual void AdvContentShow(const std::string& key, bool isInter) = 0;
    virtual void AdvContentClick(const std::string& key, bool isInter) = 0;
    virtual void AdvClose(const std::string& key, bool isInter) = 0;
};

}  // namespace Script::Utils
