/*
 * Turns an event type into readable text through a switch that spells out each enumerator, with
 * the decimal value as the fallback.
 */
#include "game/framework/EventType.h"

namespace Quorl_Framework {

std::string ToString(EventType type) {
    // Without a default label, compilers that check enum switches can warn when a new enumerator
    // has no case here.
    switch (type) {
        case EventType::Test:
            return "Test";
        case EventType::RewardVideoState:
            return "RewardVideoState";
        case EventType::RefreshStar:
            return "RefreshStar";
        case EventType::RefreshDiamond:
            return "RefreshDiamond";
        case EventType::ShopReddot:
            return "ShopReddot";
        case EventType::Update:
            return "Update";
        case EventType::LateUpdate:
            return "LateUpdate";
        case EventType::FixedUpdate:
            return "FixedUpdate";
        case EventType::FixedUpdateTenth:
            return "FixedUpdateTenth";
        case EventType::OnGUI:
            return "OnGUI";
        case EventType::OnApplicationPause:
            return "OnApplicationPause";
        case EventType::OnApplicationFocus:
            return "OnApplicationFocus";
        case EventType::OnApplicationQuit:
            return "OnApplicationQuit";
    }
    // Reached when no case matched: static_cast<EventType>(42) gives "42", and 0 gives "0".
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace Quorl_Framework
