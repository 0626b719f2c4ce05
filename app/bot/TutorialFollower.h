#pragma once
// What the bot does while a guide of the home screen shows, the way a new player does: it
// presses where the guide's hand points (a press and a release at the fingertip, through the
// pointer routing, so a hand that points beside its button makes the bot miss too), waits out
// the video the press may start, confirms the notice of an item won and leaves the shop the
// guide sent it to. The other two guides ask for what the player bot does anyway: a tap on the
// screen to start the battle and a press of the laser button.
#include <string>

#include "engine/core/Math.h"

namespace gapshot::bot {

class TutorialFollower {
  public:
    // One frame, before the engine's tick. False once no guide shows on the home screen and
    // nothing the guide opened is left.
    bool BeforeFrame(float dt);
    // Presses made where a hand pointed.
    int presses() const { return presses_; }

  private:
    bool pressing_ = false;
    engine::Vec2 at_;
    float wait_ = 0;  // seconds before the next press, for the screen to answer the last one
    int presses_ = 0;
};

// The fingertip of the hand the guide overlay shows, in screen pixels; false when none shows.
bool GuideHandPoint(engine::Vec2* at, std::string* step = nullptr);

}  // namespace gapshot::bot
