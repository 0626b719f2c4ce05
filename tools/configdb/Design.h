#pragma once
// The design parameters of the level content, read from assets/config/design.json and the item
// table from assets/config/items.json.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/data/config/BasicData.h"

namespace configdb {

// A value that changes with the level: anchors joined by straight lines, flat beyond the ends.
struct Curve {
    std::vector<std::pair<double, double>> points;
    double At(double level) const;
};

struct AiVariant {
    int variant = 1;
    std::string name;
    int accelDivisor = 1;  // top speed is reached in this many seconds
    int holdMin = 0, holdMax = 0;
    int isBack = 0;
};

struct PriceRule {
    int base = 0, num = 1, den = 1;
    int At(int level) const { return base + num * level / den; }
};

struct Design {
    uint32_t seed = 1;
    int levels = 300;
    int maxTowers = 5;
    Curve towers, floors, shotsPerFloor, rings, openFraction, walls, minGap, speed, reverseChance,
        jerkyChance, allowance, bossAllowance;
    int minTowerTime = 20, bossMinTowerTime = 15;
    int bossEvery = 5, bossExtraFloors = 1, ringShieldsFrom = 20, freeShieldsFrom = 50;
    double bossHpFactor = 1.25;
    int laserLevel = 4;
    std::vector<int> laserClearSlots;
    int aiMin = 20, aiMax = 180, aiStep = 10;
    std::vector<AiVariant> variants;
    int priceLevels = 200;
    PriceRule gun, uav1, uav2;
    int floorModels = 44;
    std::vector<Script::Data::Config::BasicData> items;
};

// Reads both files from `folder`; on failure returns false with a message naming the file and
// the value.
bool LoadDesign(const std::string& folder, Design& out, std::string& error);

}  // namespace configdb
