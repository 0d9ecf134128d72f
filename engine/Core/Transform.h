#pragma once

#include <vector>

#include "engine/Math/Matrix4x4.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

namespace Engine {

enum class Space { Self, World };

// Position, rotation and scale of one scene object, relative to its parent's transform. The
// world placement is the parent chain of T * R * S (scale first, then rotation, then
// translation). The world position and rotation are kept once computed, until this
// transform's or a parent's local values change (each change marks the transforms below it
// stale, stopping at those already stale), so reading them again does not walk the parents;
// a value read is the same bits as one computed afresh. The parent pointer does not own; the
// scene object that owns this transform keeps it valid and free of cycles. A transform that
// goes away first lets go of its children (they become roots with their local values).
// Angles are in degrees, Euler angles in the order of Quaternion::Euler. Main thread only.
class Transform {
public:
    Transform() = default;
    ~Transform();
    // Place in the tree is not copied: a copy has the local values and no parent.
    Transform(const Transform& other);
    Transform& operator=(const Transform&) = delete;

    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return localRotation_; }
    // Stored normalised.
    void SetLocalRotation(const Quaternion& rotation) { StoreLocalRotation(rotation.Normalized()); }
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        StoreLocalRotation(Quaternion::Euler(degrees));
    }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    // The parents' rotations composed; scale and any skew it causes are ignored.
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale along this transform's own axes. Exact unless a parent's non-uniform
    // scale meets a rotation below it (the world matrix is then skewed and no scale is exact).
    Vector3 LossyScale() const;

    Transform* Parent() const { return parent_; }
    // Stores `newParent` (nullptr: none) and recomputes the local values: with
    // keepWorldPlacement the world position and rotation stay, and the world scale as far as
    // the new parent's scale allows; without, the local values stay. A parent that is this
    // transform or below it is refused with an error in the log.
    void AttachTo(Transform* newParent, bool keepWorldPlacement);

    // Points and vectors given in this transform's local space, to world space, and back.
    // Inverse transforms of a zero-scaled axis give 0 on that axis.
    Vector3 TransformPoint(const Vector3& point) const;  // scale, rotation, translation
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;  // scale and rotation
    Vector3 InverseTransformVector(const Vector3& vector) const;

    // World directions of the local axes, of unit length.
    Vector3 Forward() const { return Rotation() * Vector3::Forward; }
    Vector3 Up() const { return Rotation() * Vector3::Up; }
    Vector3 Right() const { return Rotation() * Vector3::Right; }

    // Turns Forward toward worldTarget with Up as close to worldUp as possible. A target at
    // the transform's own position leaves the rotation as it is.
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::Up);
    // Self: delta is along this transform's axes (rotation only, not scale).
    void Translate(const Vector3& delta, Space space = Space::Self);
    // Self: about this transform's axes (after its rotation); World: about the world axes.
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);

    Matrix4x4 LocalToWorldMatrix() const;
    // Identity when the world matrix is singular (a zero scale).
    Matrix4x4 WorldToLocalMatrix() const;

private:
    Matrix4x4 LocalMatrix() const {
        return Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    }
    void StoreLocalRotation(const Quaternion& rotation);
    // Marks the kept world values stale: this transform's own (rotation, position) and those
    // of every transform below it (rotation, position).
    void MarkStale(bool ownRotation, bool ownPosition, bool belowRotation, bool belowPosition);
    void MarkBelowStale(bool rotation, bool position);

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;  // whose parent_ is this transform
    // World values kept from the last read; a stale one here means stale in every transform
    // below as well, which is what lets a change stop at a stale child.
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable bool positionStale_ = true;
    mutable bool rotationStale_ = true;
};

}  // namespace Engine
