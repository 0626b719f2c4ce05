#pragma once
// What the next level of a weapon costs. Levels 1-200 take their price from the upgrade-cost
// table; above that it grows by formula. Every third level is paid with a rewarded video instead
// of diamonds.
#include <optional>

namespace Script::Data {

class UpgradePrice {
  public:
    // A level whose next level is paid with a video (3, 6, 9, ...).
    static bool IsVideoLevel(int level) { return level >= 1 && level % 3 == 0; }

    // Diamonds to go from `level` to `level + 1` for item type 1 (gun), 2 or 3 (the drones);
    // none for an unknown type or a level the table should hold and does not.
    static std::optional<int> Diamonds(int itemType, int level);

    // How many levels in a row, starting at `level`, the diamonds pay for now; video levels
    // cost nothing here. Past the table every price is positive, so the count always ends.
    static int AffordableLevels(int itemType, int level, int diamonds);
};

}  // namespace Script::Data
