#pragma once
// The game's random sources. Seedable, so tests and replays are exact. `Random` is the one shared
// source; a `RandomStream` is a source of its own for something whose draws must not depend on
// what else drew before it (a ring that turns on whatever else happens).
#include <cstdint>
#include <random>

namespace engine {

class RandomStream {
  public:
    explicit RandomStream(uint32_t seed = 12345u) : gen_(seed) {}
    void Seed(uint32_t seed) { gen_.seed(seed); }
    // Integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Float in [0, 1], both ends included.
    float value();
    // A whole number to seed another stream with.
    uint32_t Next() { return gen_(); }

  private:
    std::mt19937 gen_;
};

class Random {
  public:
    static void InitState(uint32_t seed);
    // Integer in [min, maxExclusive); returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    static float value();
    // The shared source itself.
    static RandomStream& Shared();
};

}  // namespace engine
