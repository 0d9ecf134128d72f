/*
 * Value type for 3D float geometry; the navigation code uses it for triangle corners, surface
 * normals and path points. Length, Distance, Normalized and MoveTowards build on SqrLength, while
 * Cross carries the handedness of the axes. The free operators return new values; the compound
 * ones change the left side and return it for chaining.
 */
#pragma once

#include <cmath>

#include "engine/Math/MathUtil.h"

namespace Engine {

// A 3D point or direction in world units. Left-handed: x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // A member of the struct's own type can't be constexpr while the struct is incomplete, so
    // these are declared const here and defined constexpr below.
    static const Vector3 Zero;
    static const Vector3 One;
    static const Vector3 Up;       // (0, 1, 0)
    static const Vector3 Down;     // (0, -1, 0)
    static const Vector3 Forward;  // (0, 0, 1)
    static const Vector3 Back;     // (0, 0, -1)
    static const Vector3 Right;    // (1, 0, 0)
    static const Vector3 Left;     // (-1, 0, 0)

    float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
    // The zero vector (and anything too short to divide by) stays zero.
    Vector3 Normalized() const {
        const float length = Length();
        return length > 1e-12f ? Vector3{x / length, y / length, z / length} : Vector3{};
    }

    static float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Cross(Right, Up) == Forward and Cross(Up, Forward) == Right (left-handed axes).
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Swapping a and b flips the sign, and parallel inputs give zero. (0, 0, 2) with (3, 0, 0)
        // gives (0, 6, 0), which points up; its length is twice the area of the triangle they
        // span.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Component-wise product (applying a scale).
    static Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.Length();
    }
    // t is clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        const float c = Clamp01(t);
        return {a.x + (b.x - a.x) * c, a.y + (b.y - a.y) * c, a.z + (b.z - a.z) * c};
    }
    // Moves by at most maxDistance toward target and stops there.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
        const Vector3 delta{target.x - current.x, target.y - current.y, target.z - current.z};
        const float distance = delta.Length();
        // Returning target itself lands on it without rounding error. The zero test also covers
        // equal points with a negative maxDistance, which would otherwise divide by zero.
        if (distance <= maxDistance || distance == 0.0f) {
            return target;
        }
        // From the origin to (2, 3, 6) the distance is 7; with maxDistance 3.5, f is 0.5 and the
        // result is (1, 1.5, 3).
        const float f = maxDistance / distance;
        return {current.x + delta.x * f, current.y + delta.y * f, current.z + delta.z * f};
    }

    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    bool operator==(const Vector3&) const = default;
};

// inline lets many source files include this header and still share one definition.
inline constexpr Vector3 Vector3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::Back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Left{-1.0f, 0.0f, 0.0f};

inline Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(const Vector3& v) {
    return {-v.x, -v.y, -v.z};
}
inline Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
inline Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
// The caller keeps s away from 0; unlike Normalized, there is no check here.
inline Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}

inline bool ApproxEqual(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
    return ApproxEqual(a.x, b.x, eps) && ApproxEqual(a.y, b.y, eps) && ApproxEqual(a.z, b.z, eps);
}

}  // namespace Engine
