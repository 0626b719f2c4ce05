#pragma once
// A billboard: after everything else has moved this frame, the object faces the main camera.
#include "engine/core/Component.h"

class LookAtCamera : public engine::ComponentOf<LookAtCamera> {
  public:
    void LateUpdate() override;
};
