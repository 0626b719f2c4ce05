/*
 * Turns a time on a tween's own clock into a point of progress and drives the subclass with it.
 * Advance adds a frame's time and calls GoTo, which clamps it, runs Startup once the delay is
 * over, then passes ProgressAt's result to Apply before the callbacks. The started flag keeps
 * Startup to one run, and completed holds back a second onComplete until Rewind clears it.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

namespace engine {

TweenProgress TweenCore::ProgressAt(double time) const {
    const double local = std::max(0.0, time - delay);
    int loop = 0;
    double t = 1;
    double loopTime = duration;
    if (duration > 0) {
        loop = static_cast<int>(std::floor(local / duration));
        loopTime = local - static_cast<double>(loop) * duration;
        // Arriving exactly at the end gives one loop too many: with duration 2 and 3 loops, time 6
        // yields loop 3, which is put back to loop 2 at its full time.
        if (loops >= 0 && loop >= loops) {
            loop = std::max(0, loops - 1);
            loopTime = duration;
        }
        t = std::clamp(loopTime / duration, 0.0, 1.0);
    } else if (loops > 0) {
        loop = loops - 1;
    }
    const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
    const float along = static_cast<float>(backward ? 1.0 - t : t);
    return TweenProgress{Evaluate(ease, along), backward ? duration - loopTime : loopTime, loop,
                         loopType == LoopType::Incremental ? loop : 0, backward};
}

bool TweenCore::GoTo(double time) {
    if (TargetGone()) return false;
    const double full = FullDuration();
    time = std::clamp(time, 0.0, full);
    position = time;
    if (!started) {
        if (time < delay) return true;
        started = true;
        Startup();
    }
    Apply(ProgressAt(time));
    if (!alive) return true;  // killed by what it just drove
    if (onUpdate) onUpdate();
    if (!alive) return true;
    if (time >= full && !completed) {
        completed = true;
        if (onComplete) onComplete();
    }
    return true;
}

bool TweenCore::Advance(double dt) {
    double next = position + dt;
    const double full = FullDuration();
    if (full - next <= kTweenTimeTolerance) next = full;
    return GoTo(next);
}

void TweenCore::Rewind() {
    position = 0;
    completed = false;
    if (started && !TargetGone()) Apply(ProgressAt(0));
}

}  // namespace engine
