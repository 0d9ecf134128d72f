/*
 * Creates, blends and measures rotations and converts them to and from angles. Euler is composed
 * from AngleAxis, LookRotation ends in FromBasis or FromToRotation, and RotateTowards measures
 * with Angle before handing over to Slerp. Inputs without a usable direction or length mostly fall
 * back to Identity instead of spreading NaN. The matrix steps run in double and are rounded to
 * float at the end.
 */
#include "engine/Math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Rows of the rotation matrix of a unit quaternion, in double for the angle extraction.
struct Rotation3 {
    double m[3][3];
};

// Valid only for unit length; EulerAngles normalises before calling it.
Rotation3 ToMatrix(const Quaternion& q) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
             {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
             {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
}

// Columns are the images of Right, Up and Forward; they must be orthonormal.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const double m00 = r.x, m01 = u.x, m02 = f.x;
    const double m10 = r.y, m11 = u.y, m12 = f.y;
    const double m20 = r.z, m21 = u.z, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // The trace of a rotation is 4w² - 1, so a positive one means w is large enough to divide by
    // (s = 4w). Otherwise the largest diagonal cell picks the largest of x, y and z as divisor. A
    // half turn about Up has diagonal (-1, 1, -1): the trace is -1, the m11 branch gives s = 4 and
    // qy = 1.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion{static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                      static_cast<float>(qw)}
        .Normalized();
}

float WrapDegrees(double radians) {
    // fmod keeps the sign, so -90 degrees stays negative and becomes 270 below.
    float degrees = static_cast<float>(std::fmod(radians * 180.0 / 3.14159265358979323846, 360.0));
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    // A tiny negative angle plus 360 can round to exactly 360 in float, which would leave the
    // half-open range.
    if (degrees >= 360.0f) {
        degrees -= 360.0f;
    }
    return degrees == 0.0f ? 0.0f : degrees;  // no -0
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.Normalized();
    if (n == Vector3::Zero) {
        return Identity;
    }
    // A quaternion holds the half angle: 90 degrees gives sine and cosine of 45, about 0.707 each.
    const float half = degrees * DegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(const Vector3& degrees) {
    // EulerAngles extracts its angles for exactly this order, so the two must change together.
    return AngleAxis(degrees.y, Vector3::Up) * AngleAxis(degrees.x, Vector3::Right) *
           AngleAxis(degrees.z, Vector3::Forward);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero || b == Vector3::Zero) {
        return Identity;
    }
    const float d = Vector3::Dot(a, b);
    // Directions within roughly 0.08 degrees of each other count as equal and give no turn.
    if (d >= 1.0f - 1e-6f) {
        return Identity;
    }
    // For opposite directions the cross product vanishes and names no axis. Right supplies a
    // perpendicular one, or Up when the direction itself lies along Right.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::Right, a);
        if (axis.SqrLength() < 1e-6f) {
            axis = Vector3::Cross(Vector3::Up, a);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle); their ratio is tan(angle /
    // 2), so normalising yields the half-angle quaternion without trigonometry.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    if (!IsFinite(forward)) {
        return Identity;
    }
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero) {
        return Identity;
    }
    const Vector3 rawRight = IsFinite(up) ? Vector3::Cross(up.Normalized(), f) : Vector3::Zero;
    // Also reached with a non-finite up, which was replaced by zero above.
    if (rawRight.SqrLength() < 1e-12f) {
        return FromToRotation(Vector3::Forward, f);
    }
    const Vector3 r = rawRight.Normalized();
    // The given up need not be perpendicular to forward, so it is rebuilt from f and r to meet
    // FromBasis's orthonormal precondition.
    return FromBasis(r, Vector3::Cross(f, r), f);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // atan2 of the relative rotation keeps precision near 0, where acos of the dot does not.
    const Quaternion r = a.Normalized().Inverse() * b.Normalized();
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // fabs treats q and -q alike and holds the half angle to 90 degrees, so the result stays
    // within 180.
    return 2.0f * std::atan2(s, std::fabs(r.w)) * RadToDeg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    const float c = Clamp01(t);
    Quaternion target = b;
    float d = Dot(a, b);
    // b and -b are the same rotation; flipping to the one nearer a selects the shorter arc.
    if (d < 0.0f) {
        target = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1.0f - c;
    float wb = c;
    // Close to d = 1 the sine in the divisor nears zero, so the linear weights are kept and the
    // final normalising restores the length.
    if (d < 0.9995f) {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - c) * theta) / s;
        wb = std::sin(c * theta) / s;
    }
    return Quaternion{wa * a.x + wb * target.x, wa * a.y + wb * target.y, wa * a.z + wb * target.z,
                      wa * a.w + wb * target.w}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
    const float angle = Angle(from, to);
    // The zero test matters for a negative maxDegrees, which would otherwise reach the division
    // with angle 0. With 90 degrees to go and a limit of 30, Slerp gets t = 1/3.
    if (angle <= maxDegrees || angle == 0.0f) {
        return to.Normalized();
    }
    return Slerp(from, to, std::max(0.0f, maxDegrees) / angle);
}

Vector3 Quaternion::EulerAngles() const {
    const Rotation3 r = ToMatrix(Normalized());
    const auto& m = r.m;
    // m[1][2] = -sin(x); m[1][0] and m[1][1] are cos(x) times sin(z) and cos(z).
    const double cosX = std::hypot(m[1][0], m[1][1]);
    const double ax = std::atan2(-m[1][2], cosX);
    double ay, az;
    // cosX is never negative, so x comes out between -90 and 90 before wrapping: -30 is reported
    // as 330. Near zero the usual cells for y and z vanish together, so the whole remaining turn
    // is assigned to y, read from the first column.
    if (cosX > 1e-6) {
        ay = std::atan2(m[0][2], m[2][2]);
        az = std::atan2(m[1][0], m[1][1]);
    } else {
        ay = std::atan2(-m[2][0], m[0][0]);
        az = 0.0;
    }
    return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    // The negated comparison also catches NaN, which a plain length <= 1e-12f would miss.
    if (!(length > 1e-12f) || !std::isfinite(length)) {
        return Identity;
    }
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::Inverse() const {
    const float n = Dot(*this, *this);
    if (!(n > 1e-24f) || !std::isfinite(n)) {
        return Identity;
    }
    // Dividing by the squared length makes this a true inverse for any usable length: (0, 0, 0, 2)
    // gives w = 0.5, and the product is Identity.
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 u{q.x, q.y, q.z};
    // Two cross products give the same result as q * v * inverse(q) for a unit q, without building
    // a matrix.
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

bool ApproxEqual(const Quaternion& a, const Quaternion& b, float eps) {
    const auto same = [eps](const Quaternion& p, float sign, const Quaternion& q) {
        return ApproxEqual(p.x, sign * q.x, eps) && ApproxEqual(p.y, sign * q.y, eps) &&
               ApproxEqual(p.z, sign * q.z, eps) && ApproxEqual(p.w, sign * q.w, eps);
    };
    // The sign applies to all four components at once; choosing it per component would match
    // different rotations.
    return same(a, 1.0f, b) || same(a, -1.0f, b);
}

}  // namespace Engine
