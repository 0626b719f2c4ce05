/*
 * Answers the game's questions about time from one process-wide state, choosing the fixed-step
 * values while a fixed step runs.
 */
#include "engine/core/Time.h"

namespace engine {

TimeState& TimeState::Get() {
    static TimeState s;
    return s;
}

float Time::deltaTime() {
    const auto& s = TimeState::Get();
    return s.inFixed ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return TimeState::Get().unscaledDeltaTime; }
float Time::timeScale() { return TimeState::Get().timeScale; }
// A negative scale is stored as 0; there is no upper limit.
void Time::setTimeScale(float scale) { TimeState::Get().timeScale = scale < 0 ? 0 : scale; }
float Time::fixedDeltaTime() { return TimeState::Get().fixedDeltaTime; }
float Time::time() {
    const auto& s = TimeState::Get();
    // Narrowed to float only on return, so the stored double keeps its precision.
    return static_cast<float>(s.inFixed ? s.fixedTime : s.time);
}
float Time::unscaledTime() { return static_cast<float>(TimeState::Get().unscaledTime); }
int Time::frameCount() { return TimeState::Get().frameCount; }
bool Time::inFixedStep() { return TimeState::Get().inFixed; }

}  // namespace engine
