/*
 * Forwards each advertising report unchanged to the FlurryTools instance, so that the managers
 * depend only on the AdsAnalytics interface. The instance is looked up on each call and nothing is
 * stored here, which leaves the objects of this class without state of their own.
 */
#include "game/ads/AdsFlurryAnalytics.h"

#include "game/ads/FlurryTools.h"

namespace Script::Utils {

void AdsFlurryAnalytics::FlurryLogEvent(const std::string& eventName) {
    FlurryTools::Instance().FlurryLogEvent(eventName);
}
void AdsFlurryAnalytics::AdvPageShow(const std::string& key, bool isReady, bool isInter) {
    FlurryTools::Instance().AdvPageShow(key, isReady, isInter);
}
void AdsFlurryAnalytics::AdvShowClick(const std::string& key, bool isInter) {
    FlurryTools::Instance().AdvShowClick(key, isInter);
}
void AdsFlurryAnalytics::AdvContentShow(const std::string& key, bool isInter) {
    FlurryTools::Instance().AdvContentShow(key, isInter);
}
void AdsFlurryAnalytics::AdvContentClick(const std::string& key, bool isInter) {
    FlurryTools::Instance().AdvContentClick(key, isInter);
}
void AdsFlurryAnalytics::AdvClose(const std::string& key, bool isInter) {
    FlurryTools::Instance().AdvClose(key, isInter);
}

}  // namespace Script::Utils
