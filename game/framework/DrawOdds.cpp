/*
 * Works out a draw's odds by running its own rule over each possible value, and formats them for
 * display.
 */
#include "game/framework/DrawOdds.h"

#include <fmt/format.h>

#include <cmath>

namespace Quorl_Framework {

std::vector<double> DrawOdds::Percentages(int first, int last, int outcomes,
                                          const std::function<int(int)>& outcomeOf) {
    std::vector<double> share(static_cast<size_t>(outcomes > 0 ? outcomes : 0), 0.0);
    if (last < first || share.empty()) return share;
    // Widened to double before subtracting, so a wide range cannot overflow int. For 1..8 each
    // value adds 12.5.
    const double each = 100.0 / (static_cast<double>(last) - first + 1);
    for (int value = first; value <= last; ++value) {
        const int outcome = outcomeOf(value);
        if (outcome >= 0 && outcome < outcomes) share[static_cast<size_t>(outcome)] += each;
    }
    return share;
}

std::string DrawOdds::Text(double percent) {
    const double whole = std::round(percent);
    // Absorbs rounding drift from the repeated additions: 24.97 reads "25%", not "25.0%".
    if (std::abs(percent - whole) < 0.05) return fmt::format("{:.0f}%", whole);
    return fmt::format("{:.1f}%", percent);
}

}  // namespace Quorl_Framework
