#pragma once
// The shop and the stage list cover the whole screen: while one is open the main camera stands
// far out of the scene, so the world is not drawn beneath them.
#include "engine/core/Math.h"

class CameraAway {
  public:
    // Moves the main camera away; answers where it stood (zero without a main camera).
    static engine::Vec3 Leave();
    // Puts it back at `position`, unless something else has moved it since.
    static void Return(const engine::Vec3& position);
};
