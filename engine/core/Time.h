#pragma once
// Frame time as the game reads it. Inside FixedUpdate, deltaTime is the fixed step.
namespace engine {

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static float time();          // scaled time since start
    static float unscaledTime();  // real time since start
    static float realtimeSinceStartup() { return unscaledTime(); }
    static int frameCount();
    static bool inFixedStep();
};

// Written by the engine's frame loop only.
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    int frameCount = 0;
    bool inFixed = false;
    static TimeState& Get();
};

}  // namespace engine
