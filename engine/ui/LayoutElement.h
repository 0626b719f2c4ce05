#pragma once
// Sizes an element asks of its layout group, overriding what its graphic or group would ask
// (-1: no opinion); or leaves it out of the layout altogether.
#include "engine/core/Component.h"

namespace engine {

class LayoutElement : public ComponentOf<LayoutElement> {
  public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

}  // namespace engine
