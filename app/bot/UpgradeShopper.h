#pragma once
// What the bot buys on the home screen before a battle, the way a player does: through the
// upgrade panel's buttons. It reads the tabs' badges (a badge means the next level of that weapon
// can be paid now), looks at each such tab's price, and buys the cheapest level first, clicking
// the tab and then the pay button; a video level is paid with a rewarded video from the ad
// network, at most `maxVideos` of them, waiting a few seconds for one to load when needed. Every
// click goes through the pointer routing, one action a frame.
#include <string>

namespace gapshot::bot {

struct Purchases {
    int levels = 0;    // levels bought in all
    int videos = 0;    // of them, paid with a video
    int diamonds = 0;  // spent
};

class UpgradeShopper {
  public:
    explicit UpgradeShopper(int maxVideos) : maxVideos_(maxVideos) {}

    // One frame of shopping, before the engine's tick. False once there is nothing more the
    // bot will buy (or what it clicked did not answer).
    bool BeforeFrame(float dt);
    const Purchases& bought() const { return bought_; }

  private:
    enum class Step { Look, Choose, Pay, Check, WaitVideo, WaitReady, Done };

    bool StartLooking();
    void LookAtTab();
    void Choose();
    void Pay();
    void Check(float dt);

    int maxVideos_;
    Purchases bought_;
    Step step_ = Step::Look;
    int candidates_[3] = {};  // tab indexes with a badge
    int candidateCount_ = 0;
    int looked_ = 0;
    int prices_[3] = {};  // -1 not payable now, -2 a video still loading, 0 a video, else diamonds
    int chosen_ = -1;
    std::string levelBefore_;
    float waited_ = 0;
};

}  // namespace gapshot::bot
