/*
 * Intersects a ray with a ball in world space, working from the ray's closest approach to the
 * centre.
 */
#include "engine/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Transform.h"
#include "engine/Math/Vector3.h"

namespace Engine {

std::optional<float> SphereCollider::Raycast(const Ray& ray) const {
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.LossyScale();
    const float radius =
        std::abs(radius_) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const Vector3 toCenter = transform.TransformPoint(Center()) - ray.origin;
    // Holds only for a unit direction. With the centre 5 ahead and 3 aside and a radius of 5,
    // missSquared is 34 - 25 = 9, halfChord is 4 and the hit lies at distance 1.
    const float along = Vector3::Dot(toCenter, ray.direction);
    const float missSquared = toCenter.SqrLength() - along * along;
    const float radiusSquared = radius * radius;
    if (missSquared > radiusSquared) {
        return std::nullopt;
    }
    const float halfChord = std::sqrt(radiusSquared - missSquared);
    if (along + halfChord < 0.0f) {
        return std::nullopt;  // behind the origin
    }
    // From inside the ball the near crossing is negative, hence the clamp.
    return std::max(along - halfChord, 0.0f);
}

void SphereCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor("radius", radius_);
}

}  // namespace Engine
