/*
 * Keeps started coroutines in a pool of slots and resumes them when their waits are over. Start
 * fills a slot and runs the body through Step; an awaited wait calls Park, which records the
 * suspended frame and the wait object, and Settle then keeps or ends the slot. RunFrame later
 * polls the parked waits in start order and steps those that are ready. User code runs inside
 * Step, Ready and frame destruction and may start or stop routines, so slots are looked up again
 * by index afterwards, and a busy count delays stops.
 */
#include "engine/routine/RoutineScheduler.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Float frame times summed over many frames fall a hair short of round waits (50 x 0.02f is
// 0.99999998): this keeps such a wait from costing an extra frame.
constexpr double kTimeTolerance = 1e-5;

// The frame a wait begins in. Outside a frame (set-up code, tests) the next frame already counts.
int ParkFrame() {
    const int frame = Time::frameCount();
    // RunFrame skips waits whose parked frame is not below the current one, so storing one less
    // lets a wait begun outside a frame be polled even if the count has not advanced.
    return Engine::Get().insideFrame() ? frame : frame - 1;
}

std::string ExceptionText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

// ---------------------------------------------------------------- coroutine plumbing

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A nested routine hands control straight to its awaiting parent; an outermost one returns to
    // the resume call in Step. Its frame stays suspended, so done() and the stored error can still
    // be read.
    if (auto next = h.promise().continuation) return next;
    return std::noop_coroutine();
}

bool Routine::NestedAwaiter::await_ready() const noexcept {
    // A routine already started elsewhere (or empty) cannot be run again: go straight on.
    return !child_ || child_.done() || child_.promise().task != 0;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    // The child shares the parent's slot, so a wait inside it parks the whole chain, with the
    // child's frame as the one to resume.
    child_.promise().task = parent.promise().task;
    child_.promise().continuation = parent;
    return child_;
}

void Routine::NestedAwaiter::await_resume() const {
    if (child_ && child_.done() && child_.promise().error) {
        // Taking the error out means it is rethrown only once, even if the same routine is awaited
        // again.
        auto error = std::exchange(child_.promise().error, nullptr);
        std::rethrow_exception(error);
    }
}

void routine_detail::Park(uint32_t task, std::coroutine_handle<> leaf, RoutineWait* wait) {
    RoutineScheduler::Get().Park(task, leaf, wait);
}

void TimedWait::await_suspend(Routine::Handle h) {
    const auto& ts = TimeState::Get();
    start_ = realtime_ ? ts.unscaledTime : ts.time;
    ParkedWait::await_suspend(h);
}

bool TimedWait::Ready() {
    const auto& ts = TimeState::Get();
    const double now = realtime_ ? ts.unscaledTime : ts.time;
    return now - start_ + kTimeTolerance >= seconds_;
}

bool AsyncOperationWait::await_ready() const { return !op_ || op_->isDone(); }

bool RoutineHandle::isRunning() const { return RoutineScheduler::Get().IsRunning(*this); }

// ---------------------------------------------------------------- scheduler

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler s;
    return s;
}

void RoutineScheduler::EnsureHooked() {
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        OnReset([] { RoutineScheduler::Get().Clear(); });
    }
    if (!Engine::Get().HasSystem(EngineSystem::Routines))
        Engine::Get().SetSystem(EngineSystem::Routines, [this] { RunFrame(); });
}

RoutineHandle RoutineScheduler::Start(Component* owner, std::string name, Routine routine) {
    if (!owner || !routine.valid()) return {};
    GameObject* go = owner->gameObject();
    if (!go || !go->activeInHierarchy() || owner->engineState().destroyed) {
        Debug::LogError(
            fmt::format("Coroutine couldn't be started because the game object '{}' is inactive!",
                        go ? go->name() : std::string()));
        return {};
    }
    if (routine.handle().promise().task != 0) {
        Debug::LogError("A routine can be started only once");
        return {};
    }
    EnsureHooked();
    const uint32_t index = tasks_.Acquire();
    Task& t = tasks_[index];
    t.stopRequested = false;
    t.busy = 0;
    t.owner = owner;
    // Saved so that Alive notices an object switched off and on again between two frames, when it
    // looks active both times.
    t.epoch = go->deactivations();
    t.name = std::move(name);
    t.routine = std::move(routine);
    // Must be set before Step: the body's first wait uses this number to find its slot in Park.
    t.routine.handle().promise().task = index;
    t.leaf = nullptr;
    t.wait = nullptr;
    // Taken before the body runs, because a routine that finishes at once releases its slot inside
    // Step.
    const RoutineHandle handle(index, tasks_.generation(index));
    order_.push_back({index, handle.generation()});
    Step(index, t.routine.handle());
    return handle;
}

RoutineScheduler::Task* RoutineScheduler::Find(const RoutineHandle& h) {
    return tasks_.Find(h.index(), h.generation());
}

bool RoutineScheduler::IsRunning(const RoutineHandle& h) const {
    return const_cast<RoutineScheduler*>(this)->Find(h) != nullptr;
}

void RoutineScheduler::Stop(const Component* owner, const RoutineHandle& handle) {
    Task* t = Find(handle);
    if (t && t->owner.get() == owner) RequestStop(handle.index());
}

void RoutineScheduler::StopNamed(const Component* owner, std::string_view name) {
    // Slot 0 is never a routine, since index 0 marks the empty handle. The slot count is read
    // again each round because a stop can run destructors that start routines.
    for (uint32_t i = 1; i < tasks_.slotCount(); ++i) {
        const Task& t = tasks_[i];
        if (tasks_.live(i) && t.owner.get() == owner && t.name == name) RequestStop(i);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (uint32_t i = 1; i < tasks_.slotCount(); ++i)
        if (tasks_.live(i) && tasks_[i].owner.get() == owner) RequestStop(i);
}

void RoutineScheduler::RequestStop(uint32_t index) {
    Task& t = tasks_[index];
    // A frame whose code is on the stack cannot be destroyed: it ends at its next suspension.
    if (t.busy > 0)
        t.stopRequested = true;
    else
        Finish(index);
}

bool RoutineScheduler::Alive(const Task& t) const {
    Component* c = t.owner.get();
    if (!c || c->engineState().destroyed) return false;
    const GameObject* go = c->gameObject();
    return go && go->activeInHierarchy() && go->deactivations() == t.epoch;
}

void RoutineScheduler::Park(uint32_t task, std::coroutine_handle<> leaf, RoutineWait* wait) {
    if (!tasks_.live(task)) return;
    Task& t = tasks_[task];
    t.leaf = leaf;
    t.wait = wait;
    t.parkedFrame = ParkFrame();
}

void RoutineScheduler::Step(uint32_t index, std::coroutine_handle<> leaf) {
    {
        Task& t = tasks_[index];
        ++t.busy;
        // Cleared so that Settle can tell when a body has suspended without parking.
        t.leaf = nullptr;
        t.wait = nullptr;
    }
    leaf.resume();  // may start routines and so move tasks_
    --tasks_[index].busy;
    Settle(index);
}

void RoutineScheduler::Settle(uint32_t index) {
    Task& t = tasks_[index];
    if (t.busy > 0) return;
    // Completion is tested first, so an exception is reported even when a stop was requested
    // during the same run.
    if (t.routine.done()) {
        if (t.routine.handle().promise().error) ReportError(t);
        Finish(index);
    } else if (t.stopRequested || !Alive(t)) {
        Finish(index);
    } else if (!t.wait) {
        Debug::LogError("A routine awaited something that is not a routine wait; it was stopped");
        Finish(index);
    }
}

void RoutineScheduler::ReportError(const Task& t) {
    const Component* c = t.owner.get();
    const std::string where = c ? c->name() : std::string("a destroyed object");
    const std::string label = t.name.empty() ? std::string() : " '" + t.name + "'";
    Debug::LogError(fmt::format("Routine{} on '{}' ended by an exception: {}", label, where,
                                ExceptionText(t.routine.handle().promise().error)));
}

void RoutineScheduler::Finish(uint32_t index) {
    if (!tasks_.live(index)) return;
    Task& t = tasks_[index];
    // The frame is moved out and the slot released first, so destructors that call back into the
    // scheduler find this routine already gone.
    Routine doomed = std::move(t.routine);
    t.stopRequested = false;
    t.owner = nullptr;
    t.name.clear();
    t.leaf = nullptr;
    t.wait = nullptr;
    tasks_.Release(index);
    // `doomed` dies here: the frame's locals are destroyed and may start or stop routines.
}

void RoutineScheduler::RunFrame() {
    const int frame = Time::frameCount();
    // Fixed at the start, so routines started during this pass are not visited in it.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry e = order_[i];
        {
            const Task* found = tasks_.Find(e.index, e.generation);
            if (!found || found->busy > 0 || !found->wait) continue;
            const Task& t = *found;
            // A wait parked in frame 10 is skipped in frame 10 and first polled in frame 11.
            if (t.parkedFrame >= frame) continue;
            if (!Alive(t)) {
                Finish(e.index);
                continue;
            }
        }
        bool ready = false;
        // While the test runs, a stop only sets stopRequested; destroying the frame here would
        // free the wait object being polled.
        ++tasks_[e.index].busy;
        try {
            ready = tasks_[e.index].wait->Ready();
        } catch (const std::exception& ex) {
            Debug::LogError(fmt::format("A routine's wait condition failed: {}", ex.what()));
            tasks_[e.index].stopRequested = true;
        }
        Task& t = tasks_[e.index];
        --t.busy;
        if (t.stopRequested || !Alive(t)) {
            Finish(e.index);
            continue;
        }
        if (ready) Step(e.index, t.leaf);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    size_t w = 0;
    // Closes the gaps in place and keeps start order: entries A, B, C with B finished become A, C.
    for (const Entry& e : order_)
        if (tasks_.Find(e.index, e.generation)) order_[w++] = e;
    order_.resize(w);
}

void RoutineScheduler::Clear() {
    std::vector<Routine> doomed;
    doomed.reserve(tasks_.liveCount());
    for (uint32_t i = 1; i < tasks_.slotCount(); ++i) {
        if (!tasks_.live(i)) continue;
        // Frames are gathered first and destroyed last, after the slots and the order list are
        // emptied, so their destructors do not run in the middle of this loop.
        doomed.push_back(std::move(tasks_[i].routine));
        tasks_[i] = Task{};
    }
    // Generations live on, so a handle kept across a reset never names a new routine.
    tasks_.ReleaseAll();
    order_.clear();
    doomed.clear();
}

}  // namespace engine
