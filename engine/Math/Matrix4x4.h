#pragma once

#include <optional>

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

namespace Engine {

// A 4x4 matrix acting on column vectors: p' = M * p, so A * B applies B first. m[row][col];
// the translation sits in the last column. Default-constructed, it is Identity.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const Matrix4x4 Identity;

    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    // Translate(position) * Rotate(rotation) * Scale(scale): scale first, translation last.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // Maps the box [left, right] x [bottom, top] x [zNear, zFar] onto [-1, 1] on each axis,
    // x right, y up, zNear to -1 and zFar to +1 (a camera looking along +z). Degenerate
    // extents (left == right, ...) give Identity.
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear,
                                  float zFar);

    float& operator()(int row, int col) { return m[row][col]; }
    float operator()(int row, int col) const { return m[row][col]; }

    // Full projective product, divided by w (w == 0 leaves x, y, z undivided).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine product: the bottom row is taken to be (0, 0, 0, 1).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Upper 3x3 only: no translation.
    Vector3 MultiplyVector(const Vector3& v) const;

    Vector3 GetTranslation() const { return {m[0][3], m[1][3], m[2][3]}; }
    Matrix4x4 Transposed() const;
    // The inverse of an affine matrix (bottom row taken to be (0, 0, 0, 1)); nullopt when its
    // upper 3x3 is singular (a zero scale, for instance).
    std::optional<Matrix4x4> AffineInverse() const;

    bool operator==(const Matrix4x4&) const = default;
};

inline constexpr Matrix4x4 Matrix4x4::Identity{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f);

}  // namespace Engine
