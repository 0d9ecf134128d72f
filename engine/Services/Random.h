#pragma once

#include <cstdint>

namespace Engine {

// The one source of random numbers shared by the engine and the game, so that a run repeats
// exactly for a given seed. The sequence for a seed is the same on every platform and
// standard library: it is std::mt19937_64 with our own mapping to ranges.
// Seeded from std::random_device (on first use) unless Seed() is called.
// Main thread only: it is not locked, and draws from other threads would break repeatability.
class Random {
public:
    // Restarts the sequence. The same seed gives the same draws from here on.
    static void Seed(uint64_t seed);

    // The seed the current sequence started from (the start-up one unless Seed() was called),
    // so that a run can be reported and repeated.
    static uint64_t CurrentSeed();

    // A uniform integer in [minInclusive, maxExclusive). Returns minInclusive, without
    // drawing, when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);

    // A uniform float in [0, 1), in steps of 2^-24.
    static float Value();

    // A uniform float between min and maxInclusive, both ends included. If max < min the
    // result lies in [max, min].
    static float Range(float min, float maxInclusive);
};

}  // namespace Engine
