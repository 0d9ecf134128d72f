#pragma once

#include <optional>

#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Vector3.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Ray.h"

namespace Engine {

// A box around Center, along the object's own axes. Scene fields: "center" [x, y, z] and
// "size" [x, y, z], both in the object's local units (the object's scale applies).
class BoxCollider : public Collider {
public:
    // Full extent along each local axis [local units]; a negative side counts as its length.
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size) { size_ = size; }

    std::optional<float> Raycast(const Ray& ray) const override;

    void VisitFields(FieldVisitor& visitor) override;

private:
    Vector3 size_ = Vector3::One;
};

}  // namespace Engine
