#pragma once
// Device answers the interface asks for before offering a rewarded video or paying by the clock.
#include <cstdint>

namespace Script::Utils {

class CommonUtils {
  public:
    // True when the device reports the internet as not reachable at all.
    static bool NetworkError();
    // Milliseconds since 1970-01-01 00:00 UTC, from the engine's (replaceable) clock.
    static int64_t CurrentTime();
};

}  // namespace Script::Utils
