/*
 * Supplies the fallbacks used while no links to the rest of the game are installed, each reporting
 * that nothing was delivered. Analytics go through a separate seam, which analytics() reads and
 * UseAnalytics replaces.
 */
#include "game/ads/AdsSeams.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/ads/AdsFlurryAnalytics.h"

namespace Script::Utils {

namespace {
using Analytics = Quorl_Framework::Seam<AdsAnalytics, AdsFlurryAnalytics>;
}  // namespace

bool AdsSeams::VedioPlayDone(REWARD_TYPE type) {
    engine::Debug::LogError(fmt::format(
        "ShowRewardedVideoManager2: no reward receiver installed; reward {} not delivered",
        static_cast<int>(type)));
    return false;
}

bool AdsSeams::ResumeBattle() {
    engine::Debug::LogWarning("ShowRewardedVideoManager2: no battle to resume installed");
    return false;
}

bool AdsSeams::ShowTip(const std::string& text) {
    engine::Debug::LogWarning(fmt::format("no tip display installed for \"{}\"", text));
    return false;
}

// Silent, unlike the other defaults, because having no panel waiting is an ordinary case.
bool AdsSeams::VideoNotFinished(REWARD_TYPE) { return false; }

AdsAnalytics* AdsSeams::analytics() { return &Analytics::Get(); }

void AdsSeams::UseAnalytics(std::shared_ptr<AdsAnalytics> analytics) {
    Analytics::Use(std::move(analytics));
}

}  // namespace Script::Utils
