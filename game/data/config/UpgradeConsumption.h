#pragma once
// Diamond prices of raising a weapon from level ID to the next, as stored in table
// "UpgradeConsumption".
#include "engine/db/Table.h"

namespace Script::Data::Config {

struct UpgradeConsumption {
    int ID = 0;
    int GunUpgradeConsumption = 0;
    int UAV1UpgradeConsumption = 0;
    int UAV2UpgradeConsumption = 0;

    static const engine::db::Table<UpgradeConsumption>& DbTable();
};

}  // namespace Script::Data::Config
