#pragma once
// The home screen's button that opens the list of recommended games (or the publisher's own list
// screen), with a short shake to draw the eye.
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/framework/Singleton.h"

namespace GameCenter {

class GameCenterButton : public Util::Singleton<GameCenterButton> {
  public:
    bool UseNativeGameCenter = false;
    int AnimationTime = 3;  // seconds of shaking; 0 or less: until stopped

    void OnGameCenterClick();
    void StartAnimation();
    void StopAnimation();
    bool shaking() const;

    void Start() override;

  private:
    engine::Routine StopLater(int seconds);
};

}  // namespace GameCenter
