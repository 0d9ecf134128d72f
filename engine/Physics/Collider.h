#pragma once

#include <optional>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Ray.h"

namespace Engine {

// A shape on a scene object that ray casts can hit (see Physics). It takes part while it is
// enabled in the scene: its own enabled flag is on (SetEnabled switches the collider alone,
// the object's other components go on) and its object is active with all its parents.
// The shape follows the object's transform (position, rotation and scale) as it is at the
// moment of the cast. Main thread only.
class Collider : public Component {
public:
    // The point of the shape's centre in the object's local space [local units].
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }

    // Where `ray` (direction of unit length) first meets the shape, as the distance from its
    // origin [world units, >= 0]; 0 when the origin is inside. nullopt when it misses.
    virtual std::optional<float> Raycast(const Ray& ray) const = 0;

    // The colliders enabled in the scene, of every runtime, in the order they were enabled.
    static const std::vector<Collider*>& AllEnabled();

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 center_;
};

}  // namespace Engine
