#pragma once

#include "engine/Core/Component.h"
#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/EnabledList.h"
#include "engine/Render/Ray.h"

namespace Engine {

// An orthographic camera. It looks along its object's Forward with its object's Up as screen
// up, from its object's world position (the object's scale is ignored). Screen points are in
// pixels of the picture (Screen's size) with the origin at the BOTTOM-LEFT corner, x right,
// y up: the same coordinates as touches.
class Camera : public EnabledList<Camera> {
public:
    // The main camera: the first enabled one marked `isMain`, else the first enabled one (in
    // the order they were enabled), among the current runtime's; nullptr when there is none.
    static Camera* Main();

    // Half the visible height [world units]; the visible width follows the picture's aspect.
    float Size() const { return size_; }
    void SetSize(float size) { size_ = size; }
    // The smallest Size the camera is zoomed to, for drawing what it shows sharp at every zoom
    // [world units]: Size when none is set or Size is smaller.
    float ClosestSize() const {
        return closestSize_ > 0.0f && closestSize_ < size_ ? closestSize_ : size_;
    }
    void SetClosestSize(float size) { closestSize_ = size; }
    const Color& BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }
    // Sprites whose depth is outside [near, far] are not drawn [world units along Forward].
    float NearClipPlane() const { return nearClipPlane_; }
    float FarClipPlane() const { return farClipPlane_; }
    void SetClipPlanes(float nearPlane, float farPlane) {
        nearClipPlane_ = nearPlane;
        farClipPlane_ = farPlane;
    }
    bool IsMain() const { return isMain_; }
    void SetIsMain(bool isMain) { isMain_ = isMain; }

    int PixelWidth() const;
    int PixelHeight() const;
    // Visible width / height.
    float Aspect() const;

    // x, y: screen pixels (bottom-left origin); z: depth in front of the camera [world units].
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    // The inverse of WorldToScreenPoint: a screen point at depth z to world space.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    // The ray through a screen pixel (bottom-left origin), starting on the near plane and
    // running along the camera's Forward.
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    // Depth of a world point in front of the camera [world units along Forward].
    float Depth(const Vector3& worldPoint) const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    float size_ = 5.0f;
    float closestSize_ = 0.0f;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    bool isMain_ = false;
};

}  // namespace Engine
