/*
 * Prices a single weapon upgrade and counts how many in a row a sum of diamonds covers. Up to
 * level 200 the price comes from DataManager's cost rows, beyond that from a formula;
 * AffordableLevels walks upwards through Diamonds, skipping the price of video levels.
 */
#include "game/data/UpgradePrice.h"

#include <cmath>

#include "game/data/DataManager.h"

namespace Script::Data {

namespace {
constexpr int kTableLevels = 200;
}

// The type is checked first, so an unknown one has no price above the table either. Level 201
// costs 201 / 3 * 5 + 25 = 360, and level 202 costs 336 + 25 = 361 after rounding down.
std::optional<int> UpgradePrice::Diamonds(int itemType, int level) {
    if (itemType < 1 || itemType > 3) return std::nullopt;
    if (level > kTableLevels)
        return static_cast<int>(std::floor(static_cast<double>(level) / 3.0 * 5.0)) + 25;
    const auto* row = DataManager::Instance().GetCostByLevel(level);
    if (!row) return std::nullopt;
    switch (itemType) {
        case 1:
            return row->GunUpgradeConsumption;
        case 2:
            return row->UAV1UpgradeConsumption;
        default:
            return row->UAV2UpgradeConsumption;
    }
}

// Starting at 201 with 400 diamonds, 201 is a video level and free, 202 leaves 39, and 203 at 363
// is too dear, so the count is 2. Reaching exactly 0 still pays for the level; a missing price
// ends the count.
int UpgradePrice::AffordableLevels(int itemType, int level, int diamonds) {
    int count = 0;
    for (int m = level;; ++m) {
        if (!IsVideoLevel(m)) {
            const std::optional<int> price = Diamonds(itemType, m);
            if (!price) break;
            diamonds -= *price;
            if (diamonds < 0) break;
        }
        ++count;
    }
    return count;
}

}  // namespace Script::Data
