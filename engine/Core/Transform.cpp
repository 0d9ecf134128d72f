/*
 * Keeps an object's local placement and works out its world placement through the chain of
 * parents. World position and rotation are cached and computed on the first read after a change;
 * setters only mark caches as stale. Marking stops at what is already stale, which relies on one
 * rule: what is stale in a transform is stale in its children too. World scale and the matrices
 * are computed on every call.
 */
#include "engine/Core/Transform.h"

#include <cstring>
#include <vector>

#include "engine/Services/Log.h"

namespace Engine {

namespace {

// Bit for bit, so that storing -0 over +0 still counts as a change.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A zero scale cannot be undone, so that axis gives 0 instead of infinity: scale (2, 0, 1) turns
// (4, 5, 6) into (2, 0, 6).
float InverseOrZero(float s) {
    return s != 0.0f ? 1.0f / s : 0.0f;
}

Vector3 InverseScale(const Vector3& v, const Vector3& scale) {
    return {v.x * InverseOrZero(scale.x), v.y * InverseOrZero(scale.y),
            v.z * InverseOrZero(scale.z)};
}

// The scale along the axes of `rotation` that `linear` (a rotation times a scale, perhaps
// skewed) applies: the diagonal of inverse(rotation) * linear.
Vector3 ScaleAlong(const Quaternion& rotation, const Matrix4x4& linear) {
    // Without skew this gives back the scale, sign included. A child turned 45 degrees about z
    // under a parent of scale (2, 1, 1) gets (1.5, 1.5, 1).
    return {Vector3::Dot(rotation * Vector3::Right, linear.MultiplyVector(Vector3::Right)),
            Vector3::Dot(rotation * Vector3::Up, linear.MultiplyVector(Vector3::Up)),
            Vector3::Dot(rotation * Vector3::Forward, linear.MultiplyVector(Vector3::Forward))};
}

}  // namespace

Transform::~Transform() {
    if (parent_) {
        std::erase(parent_->children_, this);
    }
    for (Transform* child : children_) {
        child->parent_ = nullptr;
        child->MarkStale(true, true, true, true);
    }
}

Transform::Transform(const Transform& other)
    : localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// Own and below are told apart because turning a transform moves its children but not itself, and
// scaling it changes only positions below.
void Transform::MarkStale(bool ownRotation, bool ownPosition, bool belowRotation,
                          bool belowPosition) {
    rotationStale_ = rotationStale_ || ownRotation;
    positionStale_ = positionStale_ || ownPosition;
    MarkBelowStale(belowRotation, belowPosition);
}

// Moving A twice in a chain A, B, C with no read in between marks B and C once: the second walk
// ends at B.
void Transform::MarkBelowStale(bool rotation, bool position) {
    for (Transform* child : children_) {
        // What is stale already is stale below that child too.
        const bool newRotation = rotation && !child->rotationStale_;
        const bool newPosition = position && !child->positionStale_;
        if (newRotation || newPosition) {
            child->rotationStale_ = child->rotationStale_ || newRotation;
            child->positionStale_ = child->positionStale_ || newPosition;
            child->MarkBelowStale(newRotation, newPosition);
        }
    }
}

void Transform::SetLocalPosition(const Vector3& position) {
    if (SameBits(localPosition_, position)) {
        return;
    }
    localPosition_ = position;
    MarkStale(false, true, false, true);
}

void Transform::StoreLocalRotation(const Quaternion& rotation) {
    if (SameBits(localRotation_, rotation)) {
        return;
    }
    localRotation_ = rotation;
    MarkStale(true, false, true, true);
}

void Transform::SetLocalScale(const Vector3& scale) {
    if (SameBits(localScale_, scale)) {
        return;
    }
    localScale_ = scale;
    MarkStale(false, false, false, true);
}

Vector3 Transform::Position() const {
    if (positionStale_) {
        if (parent_) {
            parent_->Position();  // a parent kept stale would stop the next change above it
            // For a root parent at (10, 0, 0) with scale 2 and no rotation, local (1, 0, 0) gives
            // 10 + 2 * 1 = 12 on x.
            worldPosition_ = parent_->TransformPoint(localPosition_);
        } else {
            worldPosition_ = localPosition_;
        }
        positionStale_ = false;
    }
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    if (rotationStale_) {
        worldRotation_ =
            parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
        rotationStale_ = false;
    }
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Quaternion world = rotation.Normalized();
    StoreLocalRotation(parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world);
}

Vector3 Transform::LossyScale() const {
    return ScaleAlong(Rotation(), LocalToWorldMatrix());
}

void Transform::AttachTo(Transform* newParent, bool keepWorldPlacement) {
    // The walk starts at the new parent itself, so a transform cannot become its own parent
    // either. A loop would make the recursion up the parents endless.
    for (const Transform* t = newParent; t; t = t->parent_) {
        if (t == this) {
            Log::Error("Transform::AttachTo: refused a parent that is this transform or below it");
            return;
        }
    }
    const auto setParent = [this, newParent] {
        if (parent_ == newParent) {
            return;
        }
        if (parent_) {
            std::erase(parent_->children_, this);
        }
        parent_ = newParent;
        if (parent_) {
            parent_->children_.push_back(this);
        }
        MarkStale(true, true, true, true);
    };
    if (!keepWorldPlacement) {
        setParent();
        return;
    }
    // Read before the parent changes, since all three depend on the old one.
    const Matrix4x4 world = LocalToWorldMatrix();
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    setParent();
    // Scale comes last because it is measured along the new local rotation.
    SetPosition(position);
    SetRotation(rotation);
    if (!parent_) {
        SetLocalScale(ScaleAlong(localRotation_, world));
        return;
    }
    // With a zero-scaled parent no local scale restores the world scale: keep the old one.
    if (const auto toParent = parent_->LocalToWorldMatrix().AffineInverse()) {
        // Taking the parent out of the old world matrix leaves the local one: world scale 2 under
        // a parent of scale 4 becomes 0.5. Any skew is lost.
        SetLocalScale(ScaleAlong(localRotation_, *toParent * world));
    }
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(point, localScale_);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down: for a root at (10, 0, 0) with scale 2 and no rotation,
// 12 on x becomes (12 - 10) / 2 = 1.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(point) : point;
    return InverseScale(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

// Rotation alone, so the length is kept; TransformVector also scales. Under scale 3, (1, 0, 0)
// stays 1 long here and becomes 3 long there.
Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return Rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Rotation().Inverse() * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    const Vector3 inParent = localRotation_ * Vector3::Scale(vector, localScale_);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformVector(vector) : vector;
    return InverseScale(localRotation_.Inverse() * inParent, localScale_);
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 direction = worldTarget - Position();
    if (direction.SqrLength() < 1e-12f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    // A turn multiplied on the right is about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    return parent_ ? parent_->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    // A zero scale anywhere in the chain leaves no inverse, and the result is then the identity.
    return LocalToWorldMatrix().AffineInverse().value_or(Matrix4x4::Identity);
}

}  // namespace Engine
