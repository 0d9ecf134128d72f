#pragma once

#include "engine/Math/Vector3.h"

namespace Engine {

// A rotation as a unit quaternion. Angles are in degrees. Rotations follow the left-handed axes
// of Vector3: a positive angle about Up turns Forward toward Right, about Right turns Forward
// toward Down, about Forward turns Up toward Left. Default-constructed, it is Identity.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static const Quaternion Identity;

    // Rotation by `degrees` about `axis` (any length). A zero axis gives Identity.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotation about z, then x, then y (Ry * Rx * Rz), each in degrees.
    static Quaternion Euler(const Vector3& degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    // The shortest rotation that turns direction `from` into direction `to`. Opposite
    // directions turn 180 degrees about some perpendicular axis; a zero input gives Identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // A rotation that maps Forward to `forward` and Up as close to `up` as possible. A zero or
    // non-finite forward gives Identity; an up parallel to forward (or zero) gives the shortest
    // rotation from Forward to `forward`.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up);

    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The angle in degrees [0, 180] between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Turns `from` toward `to` by at most maxDegrees, stopping at `to`.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    // Angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
    // At x = +-90 degrees (gimbal lock) z is reported as 0.
    Vector3 EulerAngles() const;
    // Unit length; a zero or non-finite quaternion gives Identity.
    Quaternion Normalized() const;
    // The reverse rotation (Identity for a zero quaternion).
    Quaternion Inverse() const;

    bool operator==(const Quaternion&) const = default;
};

inline constexpr Quaternion Quaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

// a * b applies b first, then a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// Rotates v by q (q is taken to be of unit length).
Vector3 operator*(const Quaternion& q, const Vector3& v);

// True when a and b are the same rotation within eps per component (q and -q are the same).
bool ApproxEqual(const Quaternion& a, const Quaternion& b, float eps = 1e-5f);

}  // namespace Engine
