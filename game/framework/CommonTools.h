#pragma once
// Local wall-clock times and the seconds count the offline reward stores and compares.
#include <chrono>
#include <cstdint>

namespace Script::Utils {

// A wall-clock reading in the device's time zone, to the millisecond.
using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

class CommonTools {
  public:
    // Whole seconds from 1970-01-01 00:00 local time to `time`, the fraction cut off (towards
    // zero); for the current local time this is the Unix time in seconds.
    static int64_t ConvertDateTimeToLong(LocalDateTime time);
    // The current local time from the engine's clock and time zone.
    static LocalDateTime LocalNow();
};

}  // namespace Script::Utils
