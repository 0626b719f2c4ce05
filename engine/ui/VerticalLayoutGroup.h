#pragma once
// Children one under another, top to bottom.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup
    : public ComponentOf<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
  protected:
    bool isVertical() const override { return true; }
};

}  // namespace engine
