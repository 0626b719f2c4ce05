#pragma once
// Wall-clock time, replaceable so tests can move it (offline rewards, cool-downs, splash rules).
#include <cstdint>
#include <functional>

namespace engine {

class Clock {
  public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    static int64_t NowMs();
    // Offset of local time from UTC in seconds at the current time.
    static int64_t LocalOffsetSeconds();
    // Replace the source; an empty function restores the system clock.
    static void SetSource(std::function<int64_t()> nowMs);
    static void SetLocalOffsetSeconds(int64_t seconds);
    static void Reset();
};

// A clock that stands still until moved.
class TestClock {
  public:
    explicit TestClock(int64_t startMs = 1'700'000'000'000);
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;
    void AdvanceMs(int64_t ms) { now_ += ms; }
    void AdvanceSeconds(double s) { now_ += static_cast<int64_t>(s * 1000.0); }
    void SetMs(int64_t ms) { now_ = ms; }
    int64_t NowMs() const { return now_; }

  private:
    int64_t now_;
};

}  // namespace engine
