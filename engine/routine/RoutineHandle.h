#pragma once
// Names one started routine: a slot index with a generation counter, so a handle kept after its
// routine finished (and its slot was reused) reads as not running and stops nothing.
#include <cstdint>

namespace engine {

class RoutineHandle {
  public:
    RoutineHandle() = default;
    RoutineHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }
    // Whether the routine it names has neither finished nor been stopped.
    bool isRunning() const;
    // False for the empty handle (a routine that could not be started).
    explicit operator bool() const { return index_ != 0; }
    bool operator==(const RoutineHandle&) const = default;

  private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
