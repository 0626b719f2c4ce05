#pragma once
// What the advertising managers hand to the rest of the game, installed by the parts that own
// it: the interface controller takes the earned rewards (its VedioPlayDone), the battle resumes
// the tower clock and the cannon after an upgrade video, the toast shows tips. A seam left empty
// is logged when it is needed; nothing is faked. Reports go to FlurryTools unless other
// analytics are installed (tests record them).
// Everything is cleared by the process reset.
#include <functional>
#include <memory>
#include <string>

#include "game/ads/AdsAnalytics.h"
#include "game/ads/REWARD_TYPE.h"

namespace Script::Utils {

class AdsSeams {
  public:
    using RewardReceiver = std::function<void(REWARD_TYPE)>;
    using Action = std::function<void()>;
    using TipDisplay = std::function<void(const std::string&)>;

    // UiController::VedioPlayDone, reached through the battle manager's interface controller.
    static void SetVedioPlayDone(RewardReceiver receiver);
    // Told when a video closes before its reward was earned (the panel that asked lets the
    // player try again); empty when nothing is waiting for one.
    static void SetVideoNotFinished(RewardReceiver receiver);
    // GameAllManager::changeTowerTimeState(false) and the cannon's resumed firing.
    static void SetBattleResume(Action resume);
    // TipMgr::Instance().ShowTip.
    static void SetTipDisplay(TipDisplay display);
    // Null goes back to FlurryTools.
    static void SetAnalytics(std::shared_ptr<AdsAnalytics> analytics);

    // ---- the managers' side
    // Each returns whether the seam was there.
    static bool VedioPlayDone(REWARD_TYPE type);
    static bool VideoNotFinished(REWARD_TYPE type);
    static bool ResumeBattle();
    static bool ShowTip(const std::string& text);
    // The installed analytics, else FlurryTools; never null.
    static AdsAnalytics* analytics();
};

}  // namespace Script::Utils
