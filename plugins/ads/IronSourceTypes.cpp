/*
 * Formats ad errors and reward placements as short text, with the reward's amount before its name.
 */
#include "plugins/ads/IronSourceTypes.h"

#include <fmt/format.h>

namespace plugins::ads {

std::string IronSourceError::ToString() const {
    return fmt::format("code {}: {}", code_, description_);
}

std::string IronSourcePlacement::ToString() const {
    return fmt::format("{}: {} {}", name_, rewardAmount_, rewardName_);
}

}  // namespace plugins::ads
