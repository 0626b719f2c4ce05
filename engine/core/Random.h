#pragma once
// The one random source of the game. Seedable, so tests and replays are exact.
#include <cstdint>

namespace engine {

class Random {
  public:
    static void InitState(uint32_t seed);
    // Integer in [min, maxExclusive); returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    static float value();
};

}  // namespace engine
