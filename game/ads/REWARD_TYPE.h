#pragma once
// What a rewarded video pays for, and the placement name analytics knows it by.
#include <cstdint>
#include <string_view>

namespace Script::Utils {

enum class REWARD_TYPE : int32_t {
    RELIVE = 0,
    UNLOCK = 1,
    UPGRADE = 2,
    UPGRADE2 = 3,
    CHEST = 4,
    DOUBLE = 5,
    OFFLINE = 6,
};

// "RESURRECTION", "ITEMUNLOCK", ...; "" for a value outside the enumeration.
std::string_view RewardPlacement(REWARD_TYPE type);

}  // namespace Script::Utils
