#include "engine/Physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Core/Transform.h"

namespace Engine {

std::optional<float> BoxCollider::Raycast(const Ray& ray) const {
    // In the object's space the box is axis-aligned; a linear map keeps the ray's parameter,
    // so the distance along the world ray comes out directly.
    const Transform& transform = GetTransform();
    const Vector3 origin = transform.InverseTransformPoint(ray.origin) - Center();
    const Vector3 direction = transform.InverseTransformVector(ray.direction);
    const float origins[3] = {origin.x, origin.y, origin.z};
    const float directions[3] = {direction.x, direction.y, direction.z};
    const float halves[3] = {std::abs(size_.x) * 0.5f, std::abs(size_.y) * 0.5f,
                             std::abs(size_.z) * 0.5f};

    float enter = 0.0f;
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(directions[axis]) < 1e-12f) {
            // Parallel to this pair of faces: inside the slab or never.
            if (std::abs(origins[axis]) > halves[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float near = (-halves[axis] - origins[axis]) / directions[axis];
        float far = (halves[axis] - origins[axis]) / directions[axis];
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) {
            return std::nullopt;
        }
    }
    return enter;
}

void BoxCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor("size", size_);
}

}  // namespace Engine
