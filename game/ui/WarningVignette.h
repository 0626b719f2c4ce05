#pragma once
// The low-time vignette: a full-screen red edge that comes on when the tower clock runs low and
// goes off when time is added, the tower changes or the clock runs out. However the clock moves
// it never comes on more than three times in any second (flashing faster can set off seizures):
// an onset too soon after the last one waits for its turn, and a hide meanwhile cancels it.
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

class WarningVignette {
  public:
    // The least real time between two onsets: three fit in no second.
    static constexpr float kMinOnsetGap = 0.35f;

    // Shows or hides `vignette`; a waiting onset runs as a routine of `host`.
    void Show(engine::Component& host, engine::GameObject* vignette, bool shown);

  private:
    engine::Routine OnsetLater(engine::Ref<engine::GameObject> vignette, float wait);
    void Onset(engine::GameObject& vignette);

    float lastOnset_ = -1000.0f;  // real time of the last onset
};
