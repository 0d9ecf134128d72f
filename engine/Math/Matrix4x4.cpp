/*
 * Builds, combines and applies 4x4 transforms. The builders start from a default identity matrix
 * and write only the cells they need, so their bottom row stays (0, 0, 0, 1), which is what the
 * affine functions rely on. The general product and MultiplyPoint work with the bottom row as it
 * is.
 */
#include "engine/Math/Matrix4x4.h"

#include <cmath>

namespace Engine {

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 r;
    r.m[0][3] = offset.x;
    r.m[1][3] = offset.y;
    r.m[2][3] = offset.z;
    return r;
}

// The formulas hold only for unit length, hence the normalising first; a zero quaternion becomes
// Identity there and gives an identity matrix.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    const Quaternion q = rotation.Normalized();
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r;
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - w * z);
    r.m[0][2] = 2 * (x * z + w * y);
    r.m[1][0] = 2 * (x * y + w * z);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - w * x);
    r.m[2][0] = 2 * (x * z - w * y);
    r.m[2][1] = 2 * (y * z + w * x);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 r;
    r.m[0][0] = scale.x;
    r.m[1][1] = scale.y;
    r.m[2][2] = scale.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Scaling whole columns equals multiplying by the scale matrix on the right, so scale
            // acts before rotation. Scaling rows would apply it after.
            r.m[row][col] *= s[col];
        }
    }
    r.m[0][3] = position.x;
    r.m[1][3] = position.y;
    r.m[2][3] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float zNear,
                                  float zFar) {
    if (left == right || bottom == top || zNear == zFar) {
        return Identity;
    }
    Matrix4x4 r;
    // Each axis gets a scale and an offset: for left 0 and right 800 they are 0.0025 and -1, so x
    // = 0 lands on -1 and x = 800 on 1.
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = 2.0f / (zFar - zNear);
    r.m[0][3] = -(right + left) / (right - left);
    r.m[1][3] = -(top + bottom) / (top - bottom);
    r.m[2][3] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector3 v = MultiplyPoint3x4(p);
    // With an affine bottom row w is 1 and the division changes nothing.
    const float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
    return w != 0.0f ? v / w : v;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.m[row][col] = m[col][row];
        }
    }
    return r;
}

std::optional<Matrix4x4> Matrix4x4::AffineInverse() const {
    // Cofactors in double: world matrices of deep, scaled hierarchies lose float precision.
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    // These are stored already transposed: c01 is the cofactor of m[1][0], so dividing by the
    // determinant gives the inverse directly.
    const double c00 = e * i - f * h, c01 = c * h - b * i, c02 = b * f - c * e;
    const double c10 = f * g - d * i, c11 = a * i - c * g, c12 = c * d - a * f;
    const double c20 = d * h - e * g, c21 = b * g - a * h, c22 = a * e - b * d;
    const double det = a * c00 + b * c10 + c * c20;
    // The determinant scales with volume, so a uniform scale of 1e-6 (1e-18) still passes while
    // 1e-7 (1e-21) is refused. NaN needs the isfinite test, as it would slip through the
    // comparison.
    if (!std::isfinite(det) || std::fabs(det) < 1e-20) {
        return std::nullopt;
    }
    const double inv[3][3] = {{c00 / det, c01 / det, c02 / det},
                              {c10 / det, c11 / det, c12 / det},
                              {c20 / det, c21 / det, c22 / det}};
    Matrix4x4 r;
    for (int row = 0; row < 3; ++row) {
        double t = 0.0;
        for (int col = 0; col < 3; ++col) {
            r.m[row][col] = static_cast<float>(inv[row][col]);
            // The new translation is minus the inverse 3x3 times the old one, summed from the
            // unrounded doubles. A scale of 2 with x offset 6 inverts to scale 0.5 and offset -3.
            t -= inv[row][col] * m[col][3];
        }
        r.m[row][3] = static_cast<float>(t);
    }
    return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[row][k] * b.m[k][col];
            }
            r.m[row][col] = sum;
        }
    }
    return r;
}

bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // A NaN cell fails the tolerance test, so such a matrix equals nothing, itself
            // included.
            if (!ApproxEqual(a.m[row][col], b.m[row][col], eps)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace Engine
