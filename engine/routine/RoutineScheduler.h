#pragma once
// Runs the routines started on components (see Routine.h for the contract). One per process,
// installed as the engine's Routines system on first use and emptied by engine::ResetAll.
#include <coroutine>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SlotPool.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class Component;

class RoutineScheduler {
  public:
    static RoutineScheduler& Get();

    // Runs `routine` up to its first suspension; an empty handle when it could not start.
    RoutineHandle Start(Component* owner, std::string name, Routine routine);
    // Stops are limited to routines started on `owner`.
    void Stop(const Component* owner, const RoutineHandle& handle);
    void StopNamed(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);

    bool IsRunning(const RoutineHandle& handle) const;
    size_t RunningCount() const { return tasks_.liveCount(); }

    // The routine phase of one frame.
    void RunFrame();
    // Drops every routine (their frames are destroyed).
    void Clear();

    void Park(uint32_t task, std::coroutine_handle<> leaf, RoutineWait* wait);

  private:
    struct Task {
        bool stopRequested = false;
        int busy = 0;  // >0 while its code (body or wait test) is on the stack
        Ref<Component> owner;
        uint32_t epoch = 0;  // the object's deactivation count at start
        int parkedFrame = 0;
        std::string name;
        Routine routine;
        std::coroutine_handle<> leaf;
        RoutineWait* wait = nullptr;
    };
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };

    RoutineScheduler() = default;
    void EnsureHooked();
    bool Alive(const Task& t) const;
    Task* Find(const RoutineHandle& h);
    void RequestStop(uint32_t index);
    // Resumes `leaf` of slot `index`, then settles the slot (finished, stopped or parked).
    void Step(uint32_t index, std::coroutine_handle<> leaf);
    void Settle(uint32_t index);
    void Finish(uint32_t index);
    void ReportError(const Task& t);
    void Compact();

    SlotPool<Task> tasks_;      // a handle is a slot's index and generation
    std::vector<Entry> order_;  // start order, the order routines are resumed in
};

}  // namespace engine
