/*
 * Plays child tweens and callbacks along one timeline. The Add methods fill the item list and
 * stretch the duration; Apply turns progress into a playhead target, and MoveTo walks there
 * boundary by boundary, with Place updating the items at each stop. Children are kept as ids and
 * resolved at each use, so one that no longer resolves is skipped. A callback may end the
 * sequence, which is why `alive` is checked again after moves.
 */
#include "engine/tween/SequenceTween.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace engine {

void SequenceTween::AddTween(double at, uint64_t child, double length) {
    items_.push_back(Item{at, length, child, {}});
    lastInsert_ = at;
    duration = static_cast<float>(std::max<double>(duration, at + length));
}

void SequenceTween::AddCallback(double at, std::function<void()> fn) {
    items_.push_back(Item{at, 0, 0, std::move(fn)});
    duration = static_cast<float>(std::max<double>(duration, at));
}

void SequenceTween::AddInterval(double seconds) {
    // Adds only empty time at the end; lastInsert_ stays at the last tween.
    duration = static_cast<float>(duration + std::max(0.0, seconds));
}

std::vector<uint64_t> SequenceTween::Children() const {
    std::vector<uint64_t> out;
    for (const Item& it : items_)
        if (it.child) out.push_back(it.child);
    return out;
}

void SequenceTween::Apply(const TweenProgress& p) {
    const double head = ease == Ease::Linear ? p.loopTime : static_cast<double>(p.eased) * duration;
    if (!touched_) {
        touched_ = true;
        loop_ = p.loop;
    } else if (p.loop != loop_) {
        // Finish the loop that was playing before starting the next one.
        const bool wasBackward = loopType == LoopType::Yoyo && loop_ % 2 == 1;
        // Odd yoyo loops run backwards and so finish at 0, the others at the full duration.
        MoveTo(wasBackward ? 0.0 : duration);
        if (!alive) return;
        loop_ = p.loop;
        if (loopType != LoopType::Yoyo) {
            // Rewinding last to first lets the earliest child have the final say over a value that
            // several children drive.
            for (auto it = items_.rbegin(); it != items_.rend(); ++it)
                if (TweenCore* c = it->child ? TweenManager::Get().Resolve(it->child) : nullptr)
                    c->Rewind();
            head_ = 0;
        }
        if (!p.backward) StartLoop();
    }
    MoveTo(head);
}

void SequenceTween::StartLoop() {
    for (Item& it : items_) {
        it.fired = false;
        if (TweenCore* c = it.child ? TweenManager::Get().Resolve(it.child) : nullptr)
            c->completed = false;
    }
}

double SequenceTween::NextBoundary(double from, double to) const {
    // The first start or end of an item strictly between `from` and `to`, or `to`.
    const bool forward = to >= from;
    // Moving from 0 to 1 past a tween at 0.3 lasting 0.5 stops at 0.3, 0.8 and 1.
    double best = to;
    auto consider = [&](double b) {
        if (forward ? (b > from && b < best) : (b < from && b > best)) best = b;
    };
    for (const Item& it : items_) {
        consider(it.at);
        if (it.child) consider(it.at + it.length);
    }
    return best;
}

void SequenceTween::MoveTo(double head) {
    // A move of zero length counts as forward, so callbacks at time 0 fire on the first update.
    const bool forward = head >= head_;
    // Each item has at most two boundaries, which bounds the number of stops.
    for (int guard = 0; guard <= 2 * static_cast<int>(items_.size()) + 1; ++guard) {
        const double step = NextBoundary(head_, head);
        head_ = step;
        Place(step, forward);
        if (!alive || step == head) return;
    }
    head_ = head;
    Place(head, forward);
}

void SequenceTween::Place(double head, bool forward) {
    TweenManager& m = TweenManager::Get();
    const size_t n = items_.size();
    for (size_t k = 0; k < n && alive; ++k) {
        Item& it = items_[forward ? k : n - 1 - k];
        if (!it.child) {
            // Callbacks fire only while moving forward, once until re-armed. The flag is set
            // before the call, so moving the playhead from inside the callback does not fire it
            // twice.
            if (forward && !it.fired && it.at <= head + kTweenTimeTolerance) {
                it.fired = true;
                if (it.callback) it.callback();
            }
            continue;
        }
        TweenCore* c = m.Resolve(it.child);
        if (!c) continue;
        double local = head - it.at;
        // A child not yet started is left alone until the playhead arrives, so that it reads its
        // start value then; one already started is held at 0.
        if (local < -kTweenTimeTolerance && !c->started) continue;  // not reached yet
        local = std::clamp(local, 0.0, it.length);
        // Subtracting times can fall a hair short of the length; snapping lets the child reach its
        // exact end.
        if (it.length - local <= kTweenTimeTolerance) local = it.length;
        // A child resting at either end is not applied again, which would overwrite what a later
        // child has since written.
        if (c->started && c->position == local) continue;
        if (!c->GoTo(local)) m.Kill(c, false, true);  // its target is gone: it falls silent
    }
}

void SequenceTween::Rewind() {
    TweenManager& m = TweenManager::Get();
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        it->fired = false;
        if (TweenCore* c = it->child ? m.Resolve(it->child) : nullptr) c->Rewind();
    }
    head_ = 0;
    loop_ = 0;
    // Makes the next Apply adopt its loop number as a first update instead of finishing an old
    // loop.
    touched_ = false;
    position = 0;
    completed = false;
}

}  // namespace engine
