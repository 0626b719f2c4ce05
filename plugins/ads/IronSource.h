#pragma once
// The ad network's entry point: IronSource::Agent() is the one agent of the process, made on
// first use and dropped by the process reset.
#include "plugins/ads/IronSourceAgent.h"

namespace plugins::ads {

class IronSource {
  public:
    static IronSourceAgent& Agent();
};

}  // namespace plugins::ads
