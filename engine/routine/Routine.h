#pragma once
// Timed routines: C++20 coroutines started on a component and driven by the engine.
//
//   engine::Routine Blink(Ref<Image> img) {
//       for (int i = 0; i < 3; ++i) {
//           img->SetEnabled(false);
//           co_await engine::WaitForSeconds{0.2f};
//           img->SetEnabled(true);
//           co_await engine::NextFrame{};
//       }
//   }
//   StartCoroutine("Blink", Blink(image));
//
// Contract:
// - Calling a routine function runs nothing. StartCoroutine runs the body at once, inside the
//   call, up to its first suspension; after that the scheduler resumes it in the engine's routine
//   phase (after Update, before tweens).
// - A routine resumes on the first frame at which the time accumulated since its wait began
//   reaches the wait (scaled time, or real time for WaitForSecondsRealtime). The frame in which
//   the wait began does not count, so a wait of 0 and NextFrame both resume next frame. With a
//   time scale of 0 scaled waits never end; real-time waits do.
// - Conditions (WaitUntil, WaitWhile, WaitFor, an AsyncOperation, another routine's handle) that
//   already hold when awaited do not suspend; otherwise they are polled once per frame in the
//   routine phase.
// - Awaiting another Routine runs it nested, at once; the awaiting routine continues when it
//   finishes (at once if it never suspends). An exception escaping the nested routine is rethrown
//   in the awaiting one.
// - A routine stops (its frame is destroyed and its locals' destructors run) when stopped by
//   handle, by name or all together, when its component or object is destroyed, and when its
//   object leaves the active hierarchy, even if it is reactivated before the next frame. Stops
//   found by the scheduler take effect in the next routine phase at the latest; a routine that
//   is running when it is stopped ends at its next suspension. Disabling the component alone
//   stops nothing.
// - An exception escaping a routine's body is logged as an error and ends that routine only.
// - Only the waits of this module (and RoutineWait subclasses) may be awaited inside a routine.
// - Cost: starting a routine takes its frame from the recycler (the system is asked only while no
//   frame of that size was freed before); a waiting routine costs one poll per frame and no
//   allocation.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Recycler.h"

namespace engine {

// What a suspended routine waits for. The object lives in the routine's frame while it waits, so
// the scheduler keeps only a pointer to it. Subclass it (and call Park from await_suspend) to
// make new kinds of wait; WaitFor covers most needs.
class RoutineWait {
  public:
    // Polled once per frame in the routine phase, from the frame after the wait began.
    virtual bool Ready() = 0;

  protected:
    RoutineWait() = default;
    RoutineWait(const RoutineWait&) = default;
    RoutineWait& operator=(const RoutineWait&) = default;
    ~RoutineWait() = default;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        uint32_t task = 0;                     // the scheduler slot driving this frame
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames come from the recycler: a routine started per hit costs no allocation once
        // one of its size has finished before.
        static void* operator new(std::size_t size) { return recycler::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            recycler::Give(frame, size);
        }
    };

    // Runs `child` nested inside the awaiting routine.
    class NestedAwaiter {
      public:
        explicit NestedAwaiter(Handle child) : child_(child) {}
        bool await_ready() const noexcept;
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;

      private:
        Handle child_;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter(handle_); }
    NestedAwaiter operator co_await() & noexcept { return NestedAwaiter(handle_); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    void Destroy() noexcept {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

    Handle handle_;
};

namespace routine_detail {
// Records that the routine driven by scheduler slot `task` is suspended in frame `leaf` until
// `wait` is ready.
void Park(uint32_t task, std::coroutine_handle<> leaf, RoutineWait* wait);
}  // namespace routine_detail

}  // namespace engine

#include "engine/routine/RoutineHandle.h"
#include "engine/routine/Waits.h"
