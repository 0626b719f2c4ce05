#pragma once
// The vocabulary of the event bus. The values are fixed: saved scenes and other modules rely on
// them, and 0 is deliberately not a member.
#include <cstdint>
#include <string>

namespace Quorl_Framework {

enum class EventType : int32_t {
    Test = 1,
    RewardVideoState = 2,  // payload: bool, a rewarded video is ready
    RefreshStar = 3,
    RefreshDiamond = 4,
    ShopReddot = 5,
    Update = 6,
    LateUpdate = 7,
    FixedUpdate = 8,
    FixedUpdateTenth = 9,
    OnGUI = 10,
    OnApplicationPause = 11,  // payload: bool, true when paused
    OnApplicationFocus = 12,  // payload: bool, true when focus is gained
    OnApplicationQuit = 13,
};

// The member name ("RefreshStar"); a value outside the enumeration reads as its number.
std::string ToString(EventType type);

}  // namespace Quorl_Framework
