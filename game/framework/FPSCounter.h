#pragma once
// Development overlay: the frame rate of the last second in the bottom-right corner.
#include <string>

#include "engine/core/Component.h"

class FPSCounter : public engine::ComponentOf<FPSCounter> {
  public:
    static constexpr float updateTime = 1.0f;
    float frames = 0.0f;
    float time = 0.0f;
    std::string fps;

    void Update() override;
    void OnGUI() override;
};
