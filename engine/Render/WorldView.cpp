/*
 * Copies a camera's placement, picture size and zoom into plain fields, then derives from them how
 * many pixels a vector, quad or sprite covers at the closest zoom.
 */
#include "engine/Render/WorldView.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Transform.h"
#include "engine/Render/Camera.h"
#include "engine/Render/SpriteRenderer.h"

namespace Engine {

WorldView::WorldView(const Camera& camera) {
    const Transform& t = camera.GetTransform();
    position = t.Position();
    const Quaternion rotation = t.Rotation();
    forward = rotation * Vector3::Forward;
    inverse = rotation.Inverse();
    width = static_cast<float>(camera.PixelWidth());
    height = static_cast<float>(camera.PixelHeight());
    halfHeight = camera.Size();
    halfWidth = camera.Size() * width / height;
    nearPlane = camera.NearClipPlane();
    farPlane = camera.FarClipPlane();
    closer = camera.Size() / camera.ClosestSize();
}

// The camera-space z is dropped, so a vector pointing along Forward has length 0. With height
// 1080, halfHeight 5 and closer 2, one unit across the view gives 1 * 0.5 * 1080 / 5 * 2 = 216
// pixels.
float WorldView::Length(const Vector3& world) const {
    const Vector3 local = inverse * world;
    return std::hypot(local.x, local.y) * 0.5f * height / halfHeight * closer;
}

ImageCache::Want WorldView::QuadWant(const Vector3 (&corners)[4]) const {
    return {{Length(corners[1] - corners[0]), Length(corners[3] - corners[0])}, 0.0f};
}

ImageCache::Want WorldView::SpriteWant(const SpriteRenderer& sprite, const Matrix4x4& world) const {
    const Vector2 size = sprite.Size();
    // One non-positive component is enough to size by the image. The result is then pixels per
    // image pixel, taken from the more stretched axis.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        const float unit = 1.0f / PixelsPerUnit(sprite);
        return {{},
                std::max(Length(world.MultiplyVector({unit, 0.0f, 0.0f})),
                         Length(world.MultiplyVector({0.0f, unit, 0.0f})))};
    }
    return {{Length(world.MultiplyVector({size.x, 0.0f, 0.0f})),
             Length(world.MultiplyVector({0.0f, size.y, 0.0f}))},
            0.0f};
}

float WorldView::PixelsPerUnit(const SpriteRenderer& sprite) {
    return sprite.PixelsPerUnit() > 0.0f ? sprite.PixelsPerUnit() : 100.0f;
}

}  // namespace Engine
