/*
 * Fills the caller's array with the offsets for the copies; entries past the returned count are
 * left untouched.
 */
#include "engine/ui/Shadow.h"

#include <cmath>

namespace engine {

int Shadow::Offsets(Vec2 out[4]) const {
    if (!outline) {
        out[0] = effectDistance;
        return 1;
    }
    // Signs do not matter here: (2, -2) and (-2, 2) give the same four corners.
    const float x = std::abs(effectDistance.x), y = std::abs(effectDistance.y);
    out[0] = {x, y};
    out[1] = {-x, y};
    out[2] = {x, -y};
    out[3] = {-x, -y};
    return 4;
}

}  // namespace engine
