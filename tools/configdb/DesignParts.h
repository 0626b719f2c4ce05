#pragma once
// What the level generator and the level checker share: the ring's slots, its gaps, the items
// of the design and the least room the reference player is given.
#include <vector>

#include "tools/configdb/Design.h"

namespace configdb {

inline constexpr int kSlots = 20;
// The reference player's room on a tower at the least: half its time again, a tenth on a boss.
inline constexpr double kLeastAllowance = 1.5;
inline constexpr double kLeastBossAllowance = 1.1;

// Gap lengths (in slots) of a ring, going round once.
inline std::vector<int> Gaps(const std::vector<int>& slots) {
    std::vector<bool> taken(kSlots, false);
    for (int s : slots)
        taken[(s - 1) % kSlots] = true;
    std::vector<int> gaps;
    int start = 0;
    while (start < kSlots && !taken[start])
        ++start;
    if (start == kSlots) return {kSlots};
    int run = 0;
    for (int i = 1; i <= kSlots; ++i) {
        if (!taken[(start + i) % kSlots]) {
            ++run;
        } else if (run) {
            gaps.push_back(run);
            run = 0;
        }
    }
    return gaps;
}

// The least time a tower of `level` may allow: boss towers may ask for quicker play.
inline int LeastTowerTime(const Design& d, int level) {
    return level % d.bossEvery == 0 ? d.bossMinTowerTime : d.minTowerTime;
}

inline const Script::Data::Config::BasicData* Item(const Design& d, int id) {
    for (const auto& b : d.items)
        if (b.id == id) return &b;
    return nullptr;
}

}  // namespace configdb
