/*
 * Maps each reward type to its placement name with one switch. The literals must stay equal to the
 * FlurryTools placement constants, because the mirror lookup there compares text.
 */
#include "game/ads/REWARD_TYPE.h"

namespace Script::Utils {

std::string_view RewardPlacement(REWARD_TYPE type) {
    switch (type) {
        case REWARD_TYPE::RELIVE:
            return "RESURRECTION";
        case REWARD_TYPE::UNLOCK:
            return "ITEMUNLOCK";
        case REWARD_TYPE::UPGRADE:
            return "ITEMUPGRADE";
        case REWARD_TYPE::UPGRADE2:
            return "ITEMUPGRADE2";
        case REWARD_TYPE::CHEST:
            return "CHESTBOX";
        case REWARD_TYPE::DOUBLE:
            return "DOUBLE_REWARD";
        case REWARD_TYPE::OFFLINE:
            return "OFFLINE_REWARD";
    }
    // Reached only by a value cast from outside the enumeration, such as 7.
    return "";
}

}  // namespace Script::Utils
