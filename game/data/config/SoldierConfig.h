#pragma once
// One guard of a tower: a ring of blocks (type 1), a shield piece on a ring (type 2) or a
// free-standing shield (type 3).
#include <cstdint>
#include <memory>
#include <set>

#include "game/data/config/AiConfig.h"

namespace Script::Data::Config {

struct SoldierConfig {
    std::set<int> posSet;  // slot numbers, type 1 only
    int32_t model = 0;
    std::shared_ptr<const AiConfig> aiConfig;  // the ring's behaviour
    int soldierType = 1;
    int32_t selfSpeed = 0;
    int32_t type3Radius = 0;
    int32_t type3Angle = 0;  // for a type 2 piece: its slot number
};

}  // namespace Script::Data::Config
