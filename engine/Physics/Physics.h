#pragma once

#include <vector>

#include "engine/Math/Vector2.h"
#include "engine/Physics/RaycastHit.h"
#include "engine/Render/Ray.h"

namespace Engine {

class Camera;

// Ray casts against the colliders of the current runtime's loaded scenes. No distance limit
// and no layers: every collider enabled in the scene can be hit. Main thread only.
//
// Order of the hits: FARTHEST FIRST, by the distance at which the ray enters each shape, so
// the last hit is the one nearest the viewer; colliders hit at the same distance keep the
// order in which they were enabled. A rule such as "the last hit that carries X" therefore
// takes the X nearest the viewer.
class Physics {
public:
    // Every collider that the half-line `ray` meets (its direction need not be of unit
    // length; a zero direction meets nothing).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray);
    // The ray of `camera` through a screen point [pixels, bottom-left origin].
    static std::vector<RaycastHit> RaycastAll(const Camera& camera, Vector2 screenPoint);
    // The same through the main camera (Camera::Main); nothing without one.
    static std::vector<RaycastHit> RaycastAllFromMainCamera(Vector2 screenPoint);
};

}  // namespace Engine
