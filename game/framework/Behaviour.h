#pragma once
// The tick relay: forwards every engine tick and application notice onto the event bus, so plain
// classes (the timer service above all) can follow frames without being components.
#include "engine/core/Component.h"

namespace Quorl_Framework {

class Behaviour : public engine::ComponentOf<Behaviour> {
  public:
    // Fixed-step time gathered since the last FixedUpdateTenth, in seconds.
    float tenthTime = 0.0f;

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
};

}  // namespace Quorl_Framework
