#pragma once
// Registers the ad network's scene component ("IronSourceEvents") with TypeRegistry.
namespace plugins::ads {

void RegisterAdsStandInTypes();

}  // namespace plugins::ads
