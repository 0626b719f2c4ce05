#pragma once
// The things a routine can await (see Routine.h for the timing contract). Included by Routine.h.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class AsyncOperation;

// Base of the waits below: parks the routine on itself.
class ParkedWait : public RoutineWait {
  public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { routine_detail::Park(h.promise().task, h, this); }
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine phase.
class NextFrame : public ParkedWait {
  public:
    bool Ready() override { return true; }
};

// Seconds of scaled or real time; shared by the two public waits below.
class TimedWait : public ParkedWait {
  public:
    void await_suspend(Routine::Handle h);
    bool Ready() override;

  protected:
    TimedWait(double seconds, bool realtime) : seconds_(seconds), realtime_(realtime) {}

  private:
    double seconds_;
    double start_ = 0;
    bool realtime_;
};

// Seconds of scaled game time (stands still while the time scale is 0).
class WaitForSeconds : public TimedWait {
  public:
    template <class T>
    requires std::is_arithmetic_v<T>
    explicit WaitForSeconds(T seconds) : TimedWait(static_cast<double>(seconds), false) {}
};

// Seconds of real time, whatever the time scale.
class WaitForSecondsRealtime : public TimedWait {
  public:
    template <class T>
    requires std::is_arithmetic_v<T>
    explicit WaitForSecondsRealtime(T seconds) : TimedWait(static_cast<double>(seconds), true) {}
};

// Resumes once `done()` returns true. The generic hook for waits that other modules build (a web
// request, a download): give it the completion test.
class WaitFor : public ParkedWait {
  public:
    explicit WaitFor(std::function<bool()> done) : test_(std::move(done)) {}
    bool await_ready() { return Holds(); }
    bool Ready() override { return Holds(); }

  protected:
    WaitFor(std::function<bool()> test, bool expect) : test_(std::move(test)), expect_(expect) {}

  private:
    bool Holds() { return !test_ || test_() == expect_; }
    std::function<bool()> test_;
    bool expect_ = true;
};

// Resumes once the condition is true.
class WaitUntil : public WaitFor {
  public:
    explicit WaitUntil(std::function<bool()> condition) : WaitFor(std::move(condition), true) {}
};

// Resumes once the condition is false.
class WaitWhile : public WaitFor {
  public:
    explicit WaitWhile(std::function<bool()> condition) : WaitFor(std::move(condition), false) {}
};

// `co_await op` on a scene load: resumes once op->isDone().
class AsyncOperationWait : public ParkedWait {
  public:
    explicit AsyncOperationWait(std::shared_ptr<AsyncOperation> op) : op_(std::move(op)) {}
    bool await_ready() const;
    bool Ready() override { return await_ready(); }

  private:
    std::shared_ptr<AsyncOperation> op_;
};
inline AsyncOperationWait operator co_await(std::shared_ptr<AsyncOperation> op) {
    return AsyncOperationWait(std::move(op));
}

// `co_await StartCoroutine(...)`: resumes once that routine has finished or was stopped.
class RoutineDoneWait : public ParkedWait {
  public:
    explicit RoutineDoneWait(RoutineHandle h) : handle_(h) {}
    bool await_ready() const { return !handle_.isRunning(); }
    bool Ready() override { return await_ready(); }

  private:
    RoutineHandle handle_;
};
inline RoutineDoneWait operator co_await(RoutineHandle h) { return RoutineDoneWait(h); }

}  // namespace engine
