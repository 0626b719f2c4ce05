#pragma once
// What the advertising managers hand to the rest of the game: the earned rewards (to the
// interface controller's VedioPlayDone), the battle to resume after an upgrade video, the tips
// to show. The interface controller installs its own links with Use; without them these defaults
// log what could not be delivered and report false, so nothing is faked.
// The analytics the managers report to are a seam of their own: FlurryTools unless other
// analytics are installed with UseAnalytics (tests record them). Engine resets clear both.
#include <memory>
#include <string>

#include "game/ads/AdsAnalytics.h"
#include "game/ads/REWARD_TYPE.h"
#include "game/framework/Seam.h"

namespace Script::Utils {

class AdsSeams : public Quorl_Framework::Seam<AdsSeams> {
  public:
    virtual ~AdsSeams() = default;

    // Each returns whether it was delivered.
    virtual bool VedioPlayDone(REWARD_TYPE type);
    // GameAllManager::changeTowerTimeState(false) and the cannon's resumed firing.
    virtual bool ResumeBattle();
    virtual bool ShowTip(const std::string& text);
    // A video closed before its reward was earned: the panel that asked for it may let the
    // player try again. Nothing is waiting for one by default.
    virtual bool VideoNotFinished(REWARD_TYPE type);

    // The installed analytics, else FlurryTools; never null.
    static AdsAnalytics* analytics();
    // Null goes back to FlurryTools.
    static void UseAnalytics(std::shared_ptr<AdsAnalytics> analytics);
};

}  // namespace Script::Utils
