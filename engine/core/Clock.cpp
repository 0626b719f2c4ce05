/*
 * Reads the time through one shared state, in which a set source or offset wins over the system's
 * clock and time zone until it is cleared.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace engine {
namespace {
struct ClockState {
    std::function<int64_t()> source;
    std::optional<int64_t> offset;
};
ClockState& State() {
    static ClockState s;
    return s;
}
}  // namespace

int64_t Clock::NowMs() {
    auto& s = State();
    if (s.source) return s.source();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::LocalOffsetSeconds() {
    auto& s = State();
    if (s.offset) return *s.offset;
    // The offset is taken at NowMs(), so under a moved clock it follows daylight saving for that
    // date.
    const std::time_t t = static_cast<std::time_t>(NowMs() / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

void Clock::SetSource(std::function<int64_t()> nowMs) { State().source = std::move(nowMs); }
void Clock::SetLocalOffsetSeconds(int64_t seconds) { State().offset = seconds; }
void Clock::Reset() {
    State().source = nullptr;
    State().offset.reset();
}

TestClock::TestClock(int64_t startMs) : now_(startMs) {
    // The source holds this object's address, so the destructor must clear it.
    Clock::SetSource([this] { return now_; });
}
TestClock::~TestClock() { Clock::SetSource(nullptr); }

}  // namespace engine
