#include "game/framework/CommonTools.h"

#include "engine/core/Clock.h"

namespace Script::Utils {

int64_t CommonTools::ConvertDateTimeToLong(LocalDateTime time) {
    using namespace std::chrono;
    // Offset first, then truncation: a time just before the epoch gives 0, not -1.
    const auto sinceEpoch = time.time_since_epoch() - seconds{engine::Clock::LocalOffsetSeconds()};
    return duration_cast<seconds>(sinceEpoch).count();
}

LocalDateTime CommonTools::LocalNow() {
    using namespace std::chrono;
    return LocalDateTime{milliseconds{engine::Clock::NowMs()} +
                         seconds{engine::Clock::LocalOffsetSeconds()}};
}

}  // namespace Script::Utils
