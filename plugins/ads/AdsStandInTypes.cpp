/*
 * Ties the name "IronSourceEvents" to its component class, so that a scene can create it by name.
 */
#include "plugins/ads/AdsStandInTypes.h"

#include "engine/core/TypeRegistry.h"
#include "plugins/ads/IronSourceEvents.h"

namespace plugins {

void RegisterAdsStandInTypes() {
    engine::TypeRegistry::Register<ads::IronSourceEvents>("IronSourceEvents");
}

}  // namespace plugins
