#pragma once
// `gapshot --report DIR --levels A-B`: the bot plays the levels headless from a fresh profile
// (shopping as a player would), and DIR receives the table of every level (levels.csv), the
// chart of their margins (margins.png), the wheel's and the chest's measured odds (odds.csv)
// and a summary (summary.txt, also printed).
#include "app/CommandLine.h"

namespace gapshot::report {

// Returns the process exit code: 0 when the report is written and every level was won, 1 when
// a level was lost or the report could not be made (the reason on standard error).
int RunReport(const Options& options);

}  // namespace gapshot::report
