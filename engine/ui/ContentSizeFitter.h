#pragma once
// Sizes its own element to what its content asks (a text's preferred size, a layout group's
// total), per axis.
#include "engine/core/Component.h"

namespace engine {

class ContentSizeFitter : public ComponentOf<ContentSizeFitter> {
  public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutAlongAxis(int axis);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
