#pragma once
// A steady turn about the object's own up axis, for item models shown in the interface.
#include "engine/core/Component.h"

class ModelSpin : public engine::ComponentOf<ModelSpin> {
  public:
    float speed = 30;  // degrees per second

    void Update() override;
};
