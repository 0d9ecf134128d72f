#pragma once

#include "engine/Math/Vector3.h"

namespace Engine {

// A half-line in world space. `direction` is of unit length when made by a camera.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward;

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
