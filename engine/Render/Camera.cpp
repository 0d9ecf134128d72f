/*
 * Converts points between world space and screen pixels for an orthographic camera, and picks the
 * main camera. Both conversions pass through camera-local space, where half the visible height is
 * size_ and half the width is size_ times the aspect. The picture's size is read from Screen at
 * each call, so a resize takes effect at once. Depth is carried in z unchanged and does not affect
 * x or y.
 */
#include "engine/Render/Camera.h"

#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/Screen.h"

namespace Engine {

namespace {
// Without a current runtime every camera passes; with one, a camera whose object has no scene is
// rejected.
bool InCurrentRuntime(const Camera& camera) {
    const Scene* scene = camera.GetGameObject().GetScene();
    return !Runtime::HasCurrent() || (scene && &scene->GetRuntime() == &Runtime::Current());
}
}  // namespace

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : AllEnabled()) {
        if (!InCurrentRuntime(*camera)) {
            continue;
        }
        if (camera->isMain_) {
            return camera;
        }
        if (!first) {
            first = camera;
        }
    }
    return first;
}

int Camera::PixelWidth() const {
    return Screen::Width();
}

int Camera::PixelHeight() const {
    return Screen::Height();
}

float Camera::Aspect() const {
    // The casts come before the division: as integers, 1080 / 1920 would give 0.
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

float Camera::Depth(const Vector3& worldPoint) const {
    const Transform& t = GetTransform();
    return Vector3::Dot(worldPoint - t.Position(), t.Forward());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    const Transform& t = GetTransform();
    const Vector3 local = t.Rotation().Inverse() * (worldPoint - t.Position());
    const float halfHeight = size_;
    const float halfWidth = size_ * Aspect();
    const float w = static_cast<float>(PixelWidth());
    const float h = static_cast<float>(PixelHeight());
    // With size 5 on a 1080 x 1920 picture, halfWidth is 2.8125, so local (0, 5) lands on pixel
    // (540, 1920). Points out of view are not clamped.
    return {(local.x / halfWidth + 1.0f) * 0.5f * w, (local.y / halfHeight + 1.0f) * 0.5f * h,
            local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    const Transform& t = GetTransform();
    const float w = static_cast<float>(PixelWidth());
    const float h = static_cast<float>(PixelHeight());
    const Vector3 local{(screenPoint.x / w * 2.0f - 1.0f) * size_ * Aspect(),
                        (screenPoint.y / h * 2.0f - 1.0f) * size_, screenPoint.z};
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    // Rays of an orthographic camera are parallel, so only the origin depends on the pixel.
    return {ScreenToWorldPoint({screenPoint.x, screenPoint.y, nearClipPlane_}),
            GetTransform().Forward()};
}

void Camera::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("size", size_);
    visitor("backgroundColor", backgroundColor_);
    visitor("nearClipPlane", nearClipPlane_);
    visitor("farClipPlane", farClipPlane_);
    visitor("isMain", isMain_);
}

}  // namespace Engine
