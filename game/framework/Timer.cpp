/*
 * Keeps the registered timers in one static list and advances them from a listener on the bus
 * Update. The Register overloads end in AddTimer, which appends; Step then walks the list from the
 * front, completes the timers that are done and drops them. Callbacks may add or remove timers in
 * the middle of this, so single removals go through RemoveAt, which corrects the walks in
 * progress. Timers registered before Init wait in the list until Step is subscribed.
 */
#include "game/framework/Timer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/framework/EventMgr.h"

namespace Quorl_Framework {
namespace {

// Where a per-frame walk stands. Removals adjust every walk in progress (a callback may even
// start a nested one), so the walk neither skips nor repeats a timer.
struct Walk {
    size_t pos = 0;               // index of the timer being advanced, or of the next one
    bool currentRemoved = false;  // the timer at `pos` is already the next one
    // The walk this one is nested in, or null for the outermost; RemoveAt follows these links.
    Walk* outer = nullptr;
};

struct TimerState {
    std::vector<TimerEventPtr> timers;
    bool initialised = false;
    uint64_t nextKey = 1;
    // The innermost walk in progress, null between frames. It points at a local of Step, so it is
    // valid only while that call runs.
    Walk* walks = nullptr;
};

TimerState& S() {
    // Never destroyed: timers may be touched while statics are torn down at exit.
    static TimerState* s = [] {
        auto* p = new TimerState();
        engine::OnReset([p] {
            // The timers are moved out and die at the end of this function, when the list and the
            // counters are already reset. Captures that call into the service as they are
            // destroyed then find it in its fresh state.
            auto dropped = std::move(p->timers);
            p->timers.clear();
            p->initialised = false;
            p->nextKey = 1;
        });
        return p;
    }();
    return *s;
}

// Links a walk into the chain for the length of a Step call. The destructor unlinks it on every
// way out, an exception included, so the chain keeps no pointer to a finished stack frame.
class WalkScope {
  public:
    explicit WalkScope(Walk& w) : w_(w) {
        w_.outer = S().walks;
        S().walks = &w_;
    }
    ~WalkScope() { S().walks = w_.outer; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

  private:
    Walk& w_;
};

}  // namespace

void Timer::Init() {
    auto& s = S();
    if (s.initialised) {
        engine::Debug::LogWarning("Timer.Init: the timer service is already initialised");
        return;
    }
    s.initialised = true;
    EventMgr::AddListener(EventType::Update, EventMgr::Act(&Timer::Step));
}

// The overloads differ only in the settings they fill in. The type of the argument after the
// interval picks one: 1 is a repeat count, while true means ignoring the time scale.
TimerEventPtr Timer::Register(float interval, TimerCallBack callBack, TimerObjs objs) {
    return AddTimer(std::nullopt, interval, 0, false, std::move(callBack), std::move(objs));
}
TimerEventPtr Timer::Register(float interval, int32_t repeatCount, TimerCallBack callBack,
                              TimerObjs objs) {
    return AddTimer(std::nullopt, interval, repeatCount, false, std::move(callBack),
                    std::move(objs));
}
TimerEventPtr Timer::Register(float interval, bool isIgnoreTimeScale, TimerCallBack callBack,
                              TimerObjs objs) {
    return AddTimer(std::nullopt, interval, 0, isIgnoreTimeScale, std::move(callBack),
                    std::move(objs));
}
TimerEventPtr Timer::Register(const std::string& key, float interval, TimerCallBack callBack,
                              TimerObjs objs) {
    return AddTimer(key, interval, 0, false, std::move(callBack), std::move(objs));
}
TimerEventPtr Timer::Register(const std::string& key, float interval, int32_t repeatCount,
                              TimerCallBack callBack, TimerObjs objs) {
    return AddTimer(key, interval, repeatCount, false, std::move(callBack), std::move(objs));
}
TimerEventPtr Timer::Register(const std::string& key, float interval, bool isIgnoreTimeScale,
                              TimerCallBack callBack, TimerObjs objs) {
    return AddTimer(key, interval, 0, isIgnoreTimeScale, std::move(callBack), std::move(objs));
}
TimerEventPtr Timer::Register(const std::string& key, float interval, int32_t repeatCount,
                              bool isIgnoreTimeScale, TimerCallBack callBack, TimerObjs objs) {
    return AddTimer(key, interval, repeatCount, isIgnoreTimeScale, std::move(callBack),
                    std::move(objs));
}

TimerEventPtr Timer::AddTimer(std::optional<std::string> key, float interval, int32_t repeatCount,
                              bool isIgnoreTimeScale, TimerCallBack callBack, TimerObjs objs) {
    auto& s = S();
    auto timer = std::make_shared<TimerEvent>();
    // The counter moves only when no key is given: from a fresh start, two keyless calls with a
    // keyed one between them get "1" and "2".
    timer->m_key = key ? std::move(*key) : std::to_string(s.nextKey++);
    timer->m_currentTimer = 0.0f;
    timer->m_interval = interval;
    timer->m_repeatCount = repeatCount;
    timer->m_isIgnoreTimeScale = isIgnoreTimeScale;
    timer->m_callBack = std::move(callBack);
    timer->m_objs = std::move(objs);
    s.timers.push_back(timer);
    return timer;
}

void Timer::Step() {
    auto& s = S();
    Walk walk;
    WalkScope scope(walk);
    while (walk.pos < s.timers.size()) {
        walk.currentRemoved = false;
        TimerEvent* timer = s.timers[walk.pos].get();
        timer->Update();
        if (timer->m_isDone) {
            // This reference keeps the timer alive through its completion and for the m_isDone
            // test after it, even if the list has let go of it.
            const TimerEventPtr keep = s.timers[walk.pos];  // its own callback may remove it
            keep->CompleteTimer();
            // m_isDone is read again after the completion, so a timer that is no longer done stays
            // listed for another round.
            if (!walk.currentRemoved && keep->m_isDone) RemoveAt(walk.pos);
        }
        // After a removal the next timer has already slid into this position, and stepping on
        // would skip it.
        if (!walk.currentRemoved) ++walk.pos;
    }
}

void Timer::RemoveAt(size_t index) {
    auto& s = S();
    // Released last: the callback's captures may call back into the service as they go.
    TimerEventPtr removed = std::move(s.timers[index]);
    s.timers.erase(s.timers.begin() + static_cast<std::ptrdiff_t>(index));
    // Take timers A, B, C with the walk on B at position 1. Removing A shifts B to 0, so the
    // position drops to 0 and the later increment reaches C. Removing B leaves the position at 1,
    // where C now stands, and sets the flag that holds the increment back. Removing C needs no
    // correction.
    for (Walk* w = s.walks; w; w = w->outer) {
        if (index < w->pos)
            --w->pos;
        else if (index == w->pos)
            w->currentRemoved = true;
    }
}

std::optional<size_t> Timer::IndexOf(const TimerEvent* timer) {
    const auto& timers = S().timers;
    for (size_t i = 0; i < timers.size(); ++i)
        if (timers[i].get() == timer) return i;
    return std::nullopt;
}

void Timer::LogMissing(const TimerEvent* timer) {
    engine::Debug::LogError("Dont exist timer:" +
                            (timer ? timer->ToString() : std::string("null")));
}

void Timer::DestroyTimer(const TimerEventPtr& timer, bool isCallBack) {
    if (!timer || !IndexOf(timer.get())) {
        LogMissing(timer.get());
        return;
    }
    // The parameter may refer to a pointer that the callback itself resets, so a copy holds the
    // timer.
    const TimerEventPtr keep = timer;
    if (isCallBack) keep->CallBackTimer();
    // Looked up afresh, since the callback may have removed this timer or shifted its index.
    if (const auto index = IndexOf(keep.get())) RemoveAt(*index);
}

void Timer::UnRegister(const std::string& key, bool isCallBack) {
    // Matches are collected first because callbacks can change the list during the loop. A timer
    // that a callback registers under the same key is therefore not in this batch and stays.
    std::vector<TimerEventPtr> matching;
    for (const auto& t : S().timers)
        if (t->m_key == key) matching.push_back(t);
    // A match that an earlier callback already removed is passed over; DestroyTimer would log it
    // as missing.
    for (const auto& t : matching)
        if (IndexOf(t.get())) DestroyTimer(t, isCallBack);
}

void Timer::UnRegister(bool isCallBack) {
    // Every listed timer fires once (unless an earlier callback removed it), then the list is
    // emptied, timers registered by those callbacks included.
    const std::vector<TimerEventPtr> listed = S().timers;
    if (isCallBack)
        for (const auto& t : listed)
            if (IndexOf(t.get())) t->CallBackTimer();
    // The size is read anew each round, as releasing a callback's captures may change the list.
    // Taking the last one avoids shifting the others.
    while (!S().timers.empty())
        RemoveAt(S().timers.size() - 1);
}

void Timer::ResetTimer(const TimerEventPtr& timer) {
    if (!timer || !IndexOf(timer.get())) {
        LogMissing(timer.get());
        return;
    }
    timer->ResetTimer();
}

// Resets each timer that has the key, and does nothing if none has it, whereas the overload taking
// a timer logs one that is not listed.
void Timer::ResetTimer(const std::string& key) {
    for (const auto& t : S().timers)
        if (t->m_key == key) t->ResetTimer();
}

bool Timer::GetIsExistTimer(const std::string& key) { return GetTimer(key) != nullptr; }

TimerEventPtr Timer::GetTimer(const std::string& key) {
    for (const auto& t : S().timers)
        if (t->m_key == key) return t;
    return nullptr;
}

// This is the live list, not a copy: registering or removing a timer can invalidate iterators into
// it.
const std::vector<TimerEventPtr>& Timer::Timers() { return S().timers; }

}  // namespace Quorl_Framework
