/*
 * Value type for 2D float arithmetic. The free operators return new values, while the compound
 * ones change the left side in place. Length, Normalized, Distance and MoveTowards all rest on
 * SqrLength, so they share its rounding and range. A default-constructed value is zero.
 */
#pragma once

#include <cmath>

#include "engine/Math/MathUtil.h"

namespace Engine {

// A 2D point or direction (screen space, UI, flat layouts): x right, y up.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Only declared here because the struct is still incomplete inside its own body; the constexpr
    // definitions follow it.
    static const Vector2 Zero;
    static const Vector2 One;
    static const Vector2 Up;
    static const Vector2 Right;

    // Enough for comparing lengths without a square root: (3, 4) gives 25.
    float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    // The zero vector (and anything too short to divide by) stays zero.
    Vector2 Normalized() const {
        const float length = Length();
        return length > 1e-12f ? Vector2{x / length, y / length} : Vector2{};
    }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.Length(); }
    // t is clamped to [0, 1].
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        const float c = Clamp01(t);
        return {a.x + (b.x - a.x) * c, a.y + (b.y - a.y) * c};
    }
    // Moves by at most maxDistance toward target and stops there.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
        const Vector2 delta{target.x - current.x, target.y - current.y};
        const float distance = delta.Length();
        // The second test matters when maxDistance is negative: equal points still return before
        // the division by zero below.
        if (distance <= maxDistance || distance == 0.0f) {
            return target;
        }
        // From (0, 0) to (3, 4) with maxDistance 2, the distance is 5 and f is 0.4, giving (1.2,
        // 1.6).
        const float f = maxDistance / distance;
        return {current.x + delta.x * f, current.y + delta.y * f};
    }

    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    // Exact, component by component; ApproxEqual is the one for computed values.
    bool operator==(const Vector2&) const = default;
};

inline constexpr Vector2 Vector2::Zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::One{1.0f, 1.0f};
inline constexpr Vector2 Vector2::Up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::Right{1.0f, 0.0f};

inline Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
inline Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
inline Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
inline Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}

// eps applies to x and y separately, not to the distance between the points.
inline bool ApproxEqual(Vector2 a, Vector2 b, float eps = 1e-5f) {
    return ApproxEqual(a.x, b.x, eps) && ApproxEqual(a.y, b.y, eps);
}

}  // namespace Engine
