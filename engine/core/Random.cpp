#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Gen() {
    static std::mt19937 g(12345u);
    return g;
}
}  // namespace

void Random::InitState(uint32_t seed) { Gen().seed(seed); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Multiply-shift: unbiased enough for game use and identical on every platform.
    const uint64_t r = (static_cast<uint64_t>(Gen()()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

float Random::value() { return static_cast<float>(static_cast<double>(Gen()()) / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine
