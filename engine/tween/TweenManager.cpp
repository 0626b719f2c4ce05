/*
 * Owns the tweens in generation-checked slots and steps the top-level ones once a frame. Add files
 * a tween in the slot table and the active list; Update walks that list, advances each running
 * tween and kills those that finish. Killing only marks a tween and queues its slot in dead_,
 * since one of its callbacks may still be on the stack. When the outermost Busy ends, Reclaim
 * frees the queue, so a method that kills tweens or runs their callbacks has to hold a Busy
 * throughout.
 */
#include "engine/tween/TweenManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/SequenceTween.h"

namespace engine {

namespace {
uint32_t IndexOf(uint64_t id) { return static_cast<uint32_t>(id & 0xffffffffu); }
uint32_t GenerationOf(uint64_t id) { return static_cast<uint32_t>(id >> 32); }
}  // namespace

TweenManager& TweenManager::Get() {
    static TweenManager m;
    return m;
}

TweenManager::Busy::Busy() { ++Get().depth_; }
TweenManager::Busy::~Busy() {
    TweenManager& m = Get();
    if (--m.depth_ == 0) m.Reclaim();
}

// The reset hook is registered once, but the Tweens system is looked for on every Add and
// installed again if the engine no longer has it.
void TweenManager::EnsureHooked() {
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        OnReset([] { TweenManager::Get().Clear(); });
    }
    if (!Engine::Get().HasSystem(EngineSystem::Tweens))
        Engine::Get().SetSystem(EngineSystem::Tweens, [this] { Update(); });
}

uint64_t TweenManager::Add(std::unique_ptr<TweenCore> core) {
    EnsureHooked();
    const uint32_t index = slots_.Acquire();
    core->index = index;
    slots_[index] = std::move(core);
    active_.push_back(index);
    return (static_cast<uint64_t>(slots_.generation(index)) << 32) | index;
}

TweenCore* TweenManager::Resolve(uint64_t id) const {
    const auto* core = slots_.Find(IndexOf(id), GenerationOf(id));
    return core && *core && (*core)->alive ? core->get() : nullptr;
}

uint64_t TweenManager::IdOf(const TweenCore& c) const {
    return (static_cast<uint64_t>(slots_.generation(c.index)) << 32) | c.index;
}

void TweenManager::Kill(TweenCore* c, bool complete, bool silent) {
    if (!c || !c->alive) return;
    Busy busy;
    // Callbacks written for a destroyed target must not run.
    if (c->TargetGone()) silent = true;
    if (complete && !silent && !c->completed && std::isfinite(c->FullDuration())) {
        c->GoTo(c->FullDuration());
        // GoTo may have run a callback that killed this tween; going on would queue its slot in
        // dead_ twice.
        if (!c->alive) return;
    }
    // Marked dead before the children and onKill are handled, so a Kill made from those callbacks
    // returns at the top.
    c->alive = false;
    slots_.Retire(c->index);
    dead_.push_back(c->index);
    if (auto* seq = dynamic_cast<SequenceTween*>(c))
        for (uint64_t child : seq->Children())
            Kill(Resolve(child), false, silent);
    if (!silent && c->onKill) c->onKill();
}

void TweenManager::Complete(TweenCore* c) {
    if (!c || !std::isfinite(c->FullDuration())) return;
    Busy busy;
    if (!c->GoTo(c->FullDuration())) {
        Kill(c, false, true);
        return;
    }
    // With autoKill off the tween stays alive at its end, ready for Restart.
    if (c->alive && c->autoKill) Kill(c, false, false);
}

void TweenManager::Restart(TweenCore* c) {
    if (!c) return;
    Busy busy;
    c->Rewind();
    c->paused = false;
}

template <class F>
int TweenManager::ForEachLive(F&& fn) {
    // Callbacks may add tweens (the table grows): walk by index, re-reading each slot.
    Busy busy;
    int matched = 0;
    const uint32_t n = slots_.slotCount();
    for (uint32_t i = 1; i < n; ++i) {
        TweenCore* c = slots_[i].get();
        if (c && c->alive && fn(c)) ++matched;
    }
    return matched;
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
    if (!target) return 0;
    return ForEachLive([&](TweenCore* c) {
        if (c->target != target) return false;
        Kill(c, complete && !c->nested, c->nested);
        return true;
    });
}

int TweenManager::PauseTarget(ObjectId target, bool paused) {
    if (!target) return 0;
    return ForEachLive([&](TweenCore* c) {
        if (c->target != target || c->nested) return false;
        c->paused = paused;
        return true;
    });
}

int TweenManager::KillUserId(int userId, bool complete) {
    return ForEachLive([&](TweenCore* c) {
        if (c->userId != userId || c->nested) return false;
        Kill(c, complete, false);
        return true;
    });
}

void TweenManager::KillAll(bool complete) {
    ForEachLive([&](TweenCore* c) {
        if (c->nested) return false;
        Kill(c, complete, false);
        return true;
    });
}

int TweenManager::ActiveCount() const {
    int n = 0;
    // Between calls to Compact, active_ can still list killed tweens and ones that have since
    // joined a sequence.
    for (uint32_t i : active_) {
        const TweenCore* c = slots_[i].get();
        if (c && c->alive && !c->nested) ++n;
    }
    return n;
}

void TweenManager::Update() {
    Busy busy;
    const auto& ts = TimeState::Get();
    const double scaled = ts.deltaTime;
    const double real = ts.unscaledDeltaTime;
    // Tweens made during this walk (in callbacks) play from the next frame.
    const size_t n = active_.size();
    // Walks by index because a callback that adds a tween can make active_ reallocate.
    for (size_t i = 0; i < n; ++i) {
        TweenCore* c = slots_[active_[i]].get();
        // A tween kept with SetAutoKill(false) stays listed after completing, but is not advanced
        // until Restart clears completed.
        if (!c || !c->alive || c->nested || c->paused || c->completed) continue;
        try {
            if (!c->Advance(c->ignoreTimeScale ? real : scaled)) {
                Kill(c, false, true);  // its target is gone: stop without a word
                continue;
            }
            if (c->alive && c->completed && c->autoKill) Kill(c, false, false);
        } catch (const std::exception& e) {
            Debug::LogError(fmt::format("A tween was stopped by an exception: {}", e.what()));
            Kill(c, false, true);
        }
    }
    Compact();
}

void TweenManager::Compact() {
    std::erase_if(active_, [this](uint32_t i) {
        const TweenCore* c = slots_[i].get();
        return !c || !c->alive || c->nested;
    });
}

void TweenManager::Reclaim() {
    if (dead_.empty()) return;
    Compact();  // no entry may name a slot about to be reused
    for (uint32_t i : dead_) {
        doomed_.push_back(std::move(slots_[i]));
        slots_.Release(i);
    }
    dead_.clear();
    // Captured state dies here and may call back into tweens: keep reclaiming out of it.
    ++depth_;
    // With depth_ raised, a Busy made by a destructor cannot bring it to 0 and start another
    // Reclaim while doomed_ is being cleared. Tweens killed meanwhile wait in dead_ for the next
    // one.
    doomed_.clear();
    --depth_;
}

void TweenManager::Clear() {
    // Tweens are moved out first and destroyed last, when the tables are already empty, so a
    // handle used by a captured object's destructor finds no tween.
    std::vector<std::unique_ptr<TweenCore>> all;
    for (uint32_t i = 1; i < slots_.slotCount(); ++i) {
        if (auto& core = slots_[i]) {
            core->alive = false;
            all.push_back(std::move(core));
        }
    }
    slots_.ReleaseAll();  // a handle kept across a reset never names a new tween
    active_.clear();
    dead_.clear();
    ++depth_;
    all.clear();
    --depth_;
}

}  // namespace engine
