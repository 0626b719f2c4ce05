#pragma once
// `gapshot --replay FILE`: plays a recorded battle back on a scratch profile of its own (the
// player's data is never touched), headless or in a window that only shows it, and ends with the
// result line --autoplay prints. A recording that no longer plays back as it was recorded (made
// by a build whose battle differs) ends with kReplayMismatch and says what differs; a file that is
// not a recording ends with 1 and says why.
#include "app/CommandLine.h"

namespace gapshot {

inline constexpr int kReplayMismatch = 4;

int RunReplay(const Options& options);

}  // namespace gapshot
