#pragma once
// The timing shared by every tween and sequence: delay, loops, ease, the start-up that reads the
// start values, and the callbacks. Subclasses say what a point of progress means for their value.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Recycler.h"
#include "engine/tween/Tween.h"

namespace engine {

// Float frame times summed over many frames fall a hair short of round durations (50 x 0.02f is
// 0.99999998): within this a tween counts as having arrived.
inline constexpr double kTweenTimeTolerance = 1e-5;

// Where a tween stands within its current loop.
struct TweenProgress {
    float eased;      // the ease applied to the loop's own progress (reversed on yoyo returns)
    double loopTime;  // seconds into the loop's timeline (running back on yoyo returns)
    int loop;         // 0-based loop index
    int increments;   // whole changes to add (incremental loops)
    bool backward;    // a yoyo loop on its way back
};

class TweenCore {
  public:
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // Tweens come from the recycler: one made per hit costs no allocation once one of its size
    // has been freed before (its callbacks may still allocate when they capture much).
    static void* operator new(std::size_t size) { return recycler::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { recycler::Give(p, size); }

    // Settings.
    Ease ease = Ease::Unset;
    float delay = 0;
    float duration = 0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool autoKill = true;
    int userId = 0;
    ObjectId target;  // null: the tween has no target to watch
    std::function<void()> onComplete, onUpdate, onKill;

    // State.
    uint32_t index = 0;    // slot in the tween table
    bool alive = true;     // false once killed
    bool paused = false;   // top-level tweens only
    bool nested = false;   // driven by a sequence
    bool started = false;  // start values read
    bool completed = false;
    double position = 0;  // seconds since it was started, delay included

    double LoopsDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity()
                         : static_cast<double>(duration) * loops;
    }
    double FullDuration() const { return delay + LoopsDuration(); }
    bool TargetGone() const { return target.index != 0 && !ObjectTable::Lookup(target); }

    // Moves to `time` (clamped to the tween's length): reads the start values the first time it
    // gets past the delay, applies the value, fires OnUpdate and, on first arriving at the end,
    // OnComplete. Returns false, touching nothing, when the target is gone.
    bool GoTo(double time);
    // Advances a top-level tween by one frame's time.
    bool Advance(double dt);
    // Back to the start values; plays the delay again.
    virtual void Rewind();

  protected:
    virtual void Startup() {}
    virtual void Apply(const TweenProgress& p) = 0;
    TweenProgress ProgressAt(double time) const;
};

}  // namespace engine
