#pragma once
// The bridge of builds that do not run on Android: nothing to start.
#include "game/publisher/IBridge.h"

namespace Halden::Library {

class DummyBridge : public IBridge {
  public:
    void Init() override {}
};

}  // namespace Halden::Library
