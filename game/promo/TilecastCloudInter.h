#pragma once
// The recommendation library's callback that new promotion data is ready. The library calls it
// on a thread of its own, so it only hands the refresh to the main-thread queue.
#include "engine/android/AndroidJavaProxy.h"

namespace GameCenter {

class TilecastCloudInter : public engine::AndroidJavaProxy {
  public:
    static constexpr const char* kInterface = "org.tarnworks.recommend.inter.TilecastCloudInter";
    TilecastCloudInter();
};

}  // namespace GameCenter
