#pragma once
// Registers the ad network's scene component ("IronSourceEvents") with TypeRegistry, so the
// start scene can create its receiver object. Call before loading the scenes.
namespace plugins {

void RegisterAdsStandInTypes();

}  // namespace plugins
