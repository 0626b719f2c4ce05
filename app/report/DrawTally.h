#pragma once
// The prize draws measured: the wheel's and the chest's own draw functions run many times on
// the game's random source, each outcome's frequency set beside the table's percentage and the
// exact chance of the draw's rule.
#include <string>
#include <vector>

namespace gapshot::report {

inline constexpr int kDraws = 10000;

struct OutcomeOdds {
    std::string draw;     // "wheel" or "chest"
    std::string outcome;  // "sector 1 (x2)", "Double Damage"
    double table = 0;     // percent the shipped table gives it
    double exact = 0;     // percent the draw's rule gives it over every value
    double measured = 0;  // percent of `draws` draws that came out so
};

// Needs the game's tables loaded (the game scene up).
std::vector<OutcomeOdds> MeasureDraws(int draws);
// "draw,outcome,table_pct,exact_pct,measured_pct": a header line and one line per outcome.
std::string OddsCsv(const std::vector<OutcomeOdds>& odds);

}  // namespace gapshot::report
