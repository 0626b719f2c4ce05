#pragma once
// The tutorial overlay: one child per guide ("guide1".."guide4"), each with one child per step
// ("step1", ...), holding a hand and a short hint. It lets every press through to the screen
// beneath, so the player does what the hand shows.
#include "engine/core/GameObject.h"

class GameGuide : public engine::ComponentOf<GameGuide> {
  public:
    // The overlay's child of the guide in progress.
    engine::Ref<engine::GameObject> guideUi;

    void ShowNext();
    void GuideDone();
};
