#pragma once
// A constant spin of an effect about its own forward axis.
#include "engine/core/Component.h"

class EffectRotate : public engine::ComponentOf<EffectRotate> {
  public:
    float speed = -30;  // degrees per second; negative turns the other way

    void Update() override;
};
