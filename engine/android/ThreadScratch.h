#pragma once
// Room a thread keeps between calls across the bridge (argument lists, candidate lists), so that
// a warm call allocates nothing. A destructor that calls across the bridge while its thread ends
// may run after the thread's room is gone: that call gets fresh room of its own.
#include <optional>

namespace engine {

template <class T>
class ThreadScratch {
  public:
    ThreadScratch() = default;
    ThreadScratch(const ThreadScratch&) = delete;
    ThreadScratch& operator=(const ThreadScratch&) = delete;

    T& Get() {
        if (gone_) return own_.emplace();
        return Kept().value;
    }

  private:
    struct Room {
        T value;
        ~Room() { gone_ = true; }
    };
    static Room& Kept() {
        thread_local Room room;
        return room;
    }
    static inline thread_local bool gone_ = false;
    std::optional<T> own_;
};

}  // namespace engine
