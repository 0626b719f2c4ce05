#include "plugins/ads/AdsStandInTypes.h"

#include "engine/core/TypeRegistry.h"
#include "plugins/ads/IronSourceEvents.h"

namespace plugins::ads {

void RegisterAdsStandInTypes() {
    engine::TypeRegistry::Register<IronSourceEvents>("IronSourceEvents");
}

}  // namespace plugins::ads
