#pragma once

#include <optional>

#include "engine/Core/FieldVisitor.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Ray.h"

namespace Engine {

// A ball around Center. Scene fields: "center" [x, y, z] in the object's local units and
// "radius" [local units], scaled by the largest of the object's world scale factors.
class SphereCollider : public Collider {
public:
    // [local units]; a negative radius counts as its magnitude.
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }

    std::optional<float> Raycast(const Ray& ray) const override;

    void VisitFields(FieldVisitor& visitor) override;

private:
    float radius_ = 0.5f;
};

}  // namespace Engine
