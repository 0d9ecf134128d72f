#pragma once

#include "engine/Math/Vector3.h"

namespace Engine {

class Collider;

// One collider met by a ray cast. The collider lives at least until the end of the frame of
// the cast (destruction is carried out there); keep a Ref for longer.
struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0.0f;  // from the ray's origin to `point` [world units]
    Vector3 point;          // where the ray enters the shape [world]
};

}  // namespace Engine
