#pragma once
// Protects the frame rate: after five measured seconds in a row below lowestFps the screen drops
// to the next smaller width of resolutionWidthList (height in proportion), and again after every
// two further slow seconds, down to the last width. One second at lowestFps or more starts the
// count again.
#include <vector>

#include "engine/core/Component.h"

class DynamicResolution : public engine::ComponentOf<DynamicResolution> {
  public:
    float showTime = 1.0f;  // length of one measured second
    int lowestFps = 55;
    std::vector<int> resolutionWidthList{1080, 900, 720};
    std::vector<float> fpsList;  // rates of the recent slow seconds
    int count = 0;               // frames of the current second
    float deltaTime = 0.0f;      // real time of the current second

    void Awake() override;
    void OnDestroy() override;

    // Bus Update: one frame of the measurement.
    void DoUpdate();

  private:
    void OnSecondMeasured(float fps);
    void StepDown();
};
