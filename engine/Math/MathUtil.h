#pragma once

#include <algorithm>
#include <cmath>

namespace Engine {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float DegToRad = Pi / 180.0f;
inline constexpr float RadToDeg = 180.0f / Pi;

// Tolerance comparisons compare each component: |a - b| <= eps.
inline bool ApproxEqual(float a, float b, float eps = 1e-5f) {
    return std::fabs(a - b) <= eps;
}

inline constexpr float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// t is clamped to [0, 1].
inline constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

// Moves `current` toward `target` by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + std::copysign(maxDelta, target - current);
}

}  // namespace Engine
