#pragma once

#include <ostream>

#include "engine/Math/Color.h"
#include "engine/Math/Matrix4x4.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"

// Stream output of the math types, "(x, y, z)" style, for log lines and test failure messages.
// Kept out of the type headers so that they do not pull in <ostream>.
namespace Engine {

inline std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(x " << r.x << ", y " << r.y << ", width " << r.width << ", height " << r.height
               << ")";
}
// Row by row.
inline std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) {
    out << "[";
    for (int row = 0; row < 4; ++row) {
        out << (row ? "; " : "") << m(row, 0) << " " << m(row, 1) << " " << m(row, 2) << " "
            << m(row, 3);
    }
    return out << "]";
}

}  // namespace Engine
