#include "game/ads/AdsSeams.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdsFlurryAnalytics.h"

namespace Script::Utils {

namespace {
struct Installed {
    AdsSeams::RewardReceiver reward;
    AdsSeams::RewardReceiver notFinished;
    AdsSeams::Action resume;
    AdsSeams::TipDisplay tip;
    std::shared_ptr<AdsAnalytics> analytics;
};

Installed& Seams() {
    static Installed seams;
    static const bool once = [] {
        engine::OnReset([] { seams = Installed{}; });
        return true;
    }();
    (void)once;
    return seams;
}
}  // namespace

void AdsSeams::SetVedioPlayDone(RewardReceiver receiver) { Seams().reward = std::move(receiver); }
void AdsSeams::SetVideoNotFinished(RewardReceiver receiver) {
    Seams().notFinished = std::move(receiver);
}
void AdsSeams::SetBattleResume(Action resume) { Seams().resume = std::move(resume); }
void AdsSeams::SetTipDisplay(TipDisplay display) { Seams().tip = std::move(display); }
void AdsSeams::SetAnalytics(std::shared_ptr<AdsAnalytics> analytics) {
    Seams().analytics = std::move(analytics);
}

bool AdsSeams::VedioPlayDone(REWARD_TYPE type) {
    // Copied first: the receiver may install another one while it runs.
    const RewardReceiver receiver = Seams().reward;
    if (!receiver) {
        engine::Debug::LogError(fmt::format(
            "ShowRewardedVideoManager2: no reward receiver installed; reward {} not delivered",
            static_cast<int>(type)));
        return false;
    }
    receiver(type);
    return true;
}

bool AdsSeams::VideoNotFinished(REWARD_TYPE type) {
    const RewardReceiver receiver = Seams().notFinished;
    if (!receiver) return false;
    receiver(type);
    return true;
}

bool AdsSeams::ResumeBattle() {
    const Action resume = Seams().resume;
    if (!resume) {
        engine::Debug::LogWarning("ShowRewardedVideoManager2: no battle to resume installed");
        return false;
    }
    resume();
    return true;
}

bool AdsSeams::ShowTip(const std::string& text) {
    const TipDisplay tip = Seams().tip;
    if (!tip) {
        engine::Debug::LogWarning(fmt::format("no tip display installed for \"{}\"", text));
        return false;
    }
    tip(text);
    return true;
}

AdsAnalytics* AdsSeams::analytics() {
    static AdsFlurryAnalytics flurry;
    AdsAnalytics* installed = Seams().analytics.get();
    return installed ? installed : &flurry;
}

}  // namespace Script::Utils
