#pragma once
// Owns every tween: a slot table behind the handles, the per-frame update as the engine's Tweens
// system (installed on first use, emptied by engine::ResetAll), and kills.
//
// Killed tweens stay in memory until no tween code is on the stack, so a callback may kill its
// own tween, or any other, safely. Updating live tweens allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SlotPool.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class TweenManager {
  public:
    static TweenManager& Get();

    // Takes a new top-level tween; returns its handle id.
    uint64_t Add(std::unique_ptr<TweenCore> core);
    // The live tween of a handle id, or null.
    TweenCore* Resolve(uint64_t id) const;
    uint64_t IdOf(const TweenCore& c) const;

    // Kills `c` and, for a sequence, its tweens. `complete` first jumps a finite tween to its end
    // (OnComplete fires); `silent` fires no callback at all.
    void Kill(TweenCore* c, bool complete, bool silent);
    void Complete(TweenCore* c);
    void Restart(TweenCore* c);

    // By target: top-level tweens are killed; tweens of that target inside a sequence fall
    // silent while the sequence plays on. Return how many tweens matched.
    int KillTarget(ObjectId target, bool complete);
    int PauseTarget(ObjectId target, bool paused);
    int KillUserId(int userId, bool complete);
    void KillAll(bool complete);
    int ActiveCount() const;

    // The tween phase of one frame.
    void Update();
    // Kills every tween silently and frees them.
    void Clear();

    // While one lives, killed tweens are not freed.
    class Busy {
      public:
        Busy();
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

  private:
    TweenManager() = default;
    void EnsureHooked();
    void Compact();
    void Reclaim();
    template <class F>
    int ForEachLive(F&& fn);

    // A handle id is a slot's generation (high half) and index (low half). A killed tween's slot
    // is retired at once and released when the tween is freed.
    SlotPool<std::unique_ptr<TweenCore>> slots_;
    std::vector<uint32_t> active_;  // top-level tweens in the order they were made
    std::vector<uint32_t> dead_;
    std::vector<std::unique_ptr<TweenCore>> doomed_;
    int depth_ = 0;
};

}  // namespace engine
