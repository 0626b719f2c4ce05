/*
 * Decides whether an interstitial may be shown, shows it, and passes the network's events on to
 * analytics. ShowInterstitial is a chain of checks in which the first refusal ends the request;
 * the two wrappers put a remote switch in front of it. A show stamps lastVideoTime, which
 * InDeadTime reads on the next request. Separately, Init subscribes to the network's events, and
 * the destructor removes those subscriptions so that an instance made after a reset does not
 * report everything twice.
 */
#include "game/ads/ShowInterstitialManager2.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdsSeams.h"
#include "game/data/DataManager.h"
#include "game/framework/CommonUtils.h"
#include "plugins/ads/IronSource.h"
#include "plugins/ads/IronSourceEvents.h"

namespace Script::Utils {

using plugins::ads::IronSource;
using plugins::ads::IronSourceEvents;
using Script::Data::DataManager;

namespace {
std::unique_ptr<ShowInterstitialManager2>& Slot() {
    static std::unique_ptr<ShowInterstitialManager2> instance;
    // The initialiser of this static runs once, so the reset hook is registered a single time. The
    // hook empties the slot, and the next Instance call builds and subscribes a new manager.
    static const bool once = [] {
        engine::OnReset([] { instance.reset(); });
        return true;
    }();
    (void)once;
    return instance;
}

void ContentShow() {
    AdsSeams::analytics()->AdvContentShow(ShowInterstitialManager2::kPlacement, true);
}
}  // namespace

ShowInterstitialManager2& ShowInterstitialManager2::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new ShowInterstitialManager2());
        slot->Init();
    }
    return *slot;
}

ShowInterstitialManager2::~ShowInterstitialManager2() {
    // The listener ids are filled in only by Init, so without it there is nothing to remove.
    if (!subscribed_) return;
    // Each index must pair with the same event as in Init, since the id came from that event.
    IronSourceEvents::onInterstitialAdReadyEvent.RemoveListener(listeners_[0]);
    IronSourceEvents::onInterstitialAdLoadFailedEvent.RemoveListener(listeners_[1]);
    IronSourceEvents::onInterstitialAdOpenedEvent.RemoveListener(listeners_[2]);
    IronSourceEvents::onInterstitialAdShowSucceededEvent.RemoveListener(listeners_[3]);
    IronSourceEvents::onInterstitialAdClickedEvent.RemoveListener(listeners_[4]);
    IronSourceEvents::onInterstitialAdClosedEvent.RemoveListener(listeners_[5]);
}

void ShowInterstitialManager2::Init() {
    engine::Debug::Log("ShowInterstitialManager2 init...");
    // Instance has already run Init, so a further call only logs and does not subscribe again.
    if (subscribed_) return;
    subscribed_ = true;
    listeners_[0] = IronSourceEvents::onInterstitialAdReadyEvent.AddListener(
        [] { engine::Debug::Log("lumo-script: loadInterstitial success"); });
    listeners_[1] = IronSourceEvents::onInterstitialAdLoadFailedEvent.AddListener(
        [](const plugins::ads::IronSourceError& e) {
            engine::Debug::Log("lumo-script: loadInterstitial fail " + e.ToString());
        });
    listeners_[2] = IronSourceEvents::onInterstitialAdOpenedEvent.AddListener(ContentShow);
    listeners_[3] = IronSourceEvents::onInterstitialAdShowSucceededEvent.AddListener(ContentShow);
    listeners_[4] = IronSourceEvents::onInterstitialAdClickedEvent.AddListener(
        [] { AdsSeams::analytics()->AdvContentClick(kPlacement, true); });
    listeners_[5] = IronSourceEvents::onInterstitialAdClosedEvent.AddListener([] {
        AdsSeams::analytics()->AdvClose(kPlacement, true);
        AdsSeams::analytics()->FlurryLogEvent("PLAY_INTERSTITIAL_AD_ov");
    });
    // Show failed and rewarded need no reaction.
}

bool ShowInterstitialManager2::InDeadTime(int64_t now) const {
    DataManager& data = DataManager::Instance();
    // With C_InterStartLevel at 3, chapters up to 3 are held back and chapter 4 is the first
    // allowed.
    if (data.User().chapter <= data.C_InterStartLevel) return true;
    // The zero test lets the first interstitial through. With C_InterTimeCd at 30 the limit is
    // 30000 ms: 29999 ms after the last show is held back, 30000 is not. Widening before the
    // multiplication keeps a large setting from overflowing int.
    return lastVideoTime > 0 &&
           now - lastVideoTime < static_cast<int64_t>(data.C_InterTimeCd) * 1000;
}

void ShowInterstitialManager2::ShowInterstitial(bool force, int level, bool /*retry*/) {
    engine::Debug::Log(fmt::format("Interstitial level {}", level));
    if (CommonUtils::NetworkError()) return;
    const int64_t now = CommonUtils::CurrentTime();
    if (InDeadTime(now)) {
        engine::Debug::Log(fmt::format("Interstitial deadTime 4 {}", now - lastVideoTime));
        return;
    }
    // Force skips only this check; the start level and the cool-down above hold for forced
    // requests too.
    if (!force && DataManager::Instance().IsAdClosed()) return;
    AdsSeams::analytics()->AdvPageShow(kPlacement, true, true);
    // Returning here leaves lastVideoTime alone, so a request that found no ad ready starts no
    // cool-down. The page show has been reported by then.
    if (CommonUtils::NetworkError() || !IronSource::Agent().isInterstitialReady()) return;
    IronSource::Agent().showInterstitial();
    lastVideoTime = now;
    AdsSeams::analytics()->FlurryLogEvent("PLAY_INTERSTITIAL_AD");
    AdsSeams::analytics()->AdvShowClick(kPlacement, true);
}

void ShowInterstitialManager2::ShowInterstitialBetweenTowers(int towerCount, int level) {
    // Three towers is the smallest count that qualifies, and a switch of zero or below turns this
    // moment off.
    if (towerCount > 2 && DataManager::Instance().C_MidInterSwitch > 0)
        ShowInterstitial(false, level, false);
}

void ShowInterstitialManager2::ShowInterstitialAfterWin(int level) {
    if (DataManager::Instance().C_WinInterSwitch > 0) ShowInterstitial(false, level, false);
}

void ShowInterstitialManager2::LoadInterstitialViedo() {
    engine::Debug::Log("lumo-script: loadInterstitial");
    IronSource::Agent().loadInterstitial();
}

}  // namespace Script::Utils
