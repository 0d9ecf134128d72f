#include "engine/Services/Random.h"

#include <algorithm>
#include <random>

namespace Engine {
namespace {

struct State {
    State() {
        std::random_device device;
        seed = (static_cast<uint64_t>(device()) << 32) ^ static_cast<uint64_t>(device());
        generator.seed(seed);
    }
    uint64_t seed = 0;
    std::mt19937_64 generator;
};

State& TheState() {
    static State state;
    return state;
}

// 24 random bits: a float holds them exactly.
uint32_t Next24Bits() {
    return static_cast<uint32_t>(TheState().generator() >> 40);
}

}  // namespace

void Random::Seed(uint64_t seed) {
    State& state = TheState();
    state.seed = seed;
    state.generator.seed(seed);
}

uint64_t Random::CurrentSeed() {
    return TheState().seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejecting the lowest (2^64 mod span) values leaves a multiple of span values, so every
    // result is equally likely.
    const uint64_t rejectBelow = (0 - span) % span;
    uint64_t draw = 0;
    do {
        draw = TheState().generator();
    } while (draw < rejectBelow);
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

float Random::Value() {
    return static_cast<float>(Next24Bits()) * 0x1p-24f;
}

float Random::Range(float min, float maxInclusive) {
    const double unit = static_cast<double>(Next24Bits()) / double{0xFFFFFF};
    const double value = min + (static_cast<double>(maxInclusive) - min) * unit;
    // Rounding to float must not step outside the ends.
    return std::clamp(static_cast<float>(value), std::min(min, maxInclusive),
                      std::max(min, maxInclusive));
}

}  // namespace Engine
