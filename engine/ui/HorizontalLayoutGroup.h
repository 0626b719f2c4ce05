#pragma once
// Children side by side, left to right.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup
    : public ComponentOf<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
  protected:
    bool isVertical() const override { return false; }
};

}  // namespace engine
