/*
 * Turns 32-bit Mersenne Twister draws into bounded integers and floats; the static functions
 * forward to one process-wide stream, so a draw by one caller shifts what the next one gets.
 */
#include "engine/core/Random.h"

namespace engine {

int RandomStream::Range(int min, int maxExclusive) {
    // An empty range takes no draw, so the sequence stays where it was.
    if (maxExclusive <= min) return min;
    // Widened to 64 bits before subtracting, as INT_MIN to INT_MAX would overflow int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Multiply-shift: unbiased enough for game use and identical on every platform.
    const uint64_t r = (static_cast<uint64_t>(gen_()) * span) >> 32;
    // For Range(10, 20), a draw of 2^31 times the span 10, shifted right by 32, is 5, giving 15.
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

float RandomStream::value() {
    return static_cast<float>(static_cast<double>(gen_()) / 4294967295.0);
}

float RandomStream::Range(float min, float max) { return min + (max - min) * value(); }

RandomStream& Random::Shared() {
    static RandomStream shared(12345u);
    return shared;
}

void Random::InitState(uint32_t seed) { Shared().Seed(seed); }
int Random::Range(int min, int maxExclusive) { return Shared().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }
float Random::value() { return Shared().value(); }

}  // namespace engine
