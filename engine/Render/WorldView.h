#pragma once

#include <SDL.h>

#include "engine/Math/Matrix4x4.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/ImageCache.h"

namespace Engine {

class Camera;
class SpriteRenderer;

// A camera's mapping from world space to SDL's pixels (top-left origin), taken once per frame:
// the same formula as Camera::WorldToScreenPoint with y turned over; and how large drawables
// come out on the picture at the camera's closest zoom, for sizing their images. Main thread.
class WorldView {
public:
    explicit WorldView(const Camera& camera);

    // Along the camera's Forward [world units].
    float Depth(const Vector3& world) const { return Vector3::Dot(world - position, forward); }
    SDL_FPoint ToPixels(const Vector3& world) const {
        const Vector3 local = inverse * (world - position);
        return {(local.x / halfWidth + 1.0f) * 0.5f * width,
                height - (local.y / halfHeight + 1.0f) * 0.5f * height};
    }
    // The pixels that a world vector covers on the picture at the closest zoom.
    float Length(const Vector3& world) const;
    // How large a quad with these world corners (the image's top-left, top-right, bottom-right,
    // bottom-left) is drawn at most.
    ImageCache::Want QuadWant(const Vector3 (&corners)[4]) const;
    // How large a sprite placed by `world` is drawn at most. Sized by its image, it is drawn at
    // the same pixels per pixel of the image's own size whatever that size is.
    ImageCache::Want SpriteWant(const SpriteRenderer& sprite, const Matrix4x4& world) const;

    // The sprite's pixels of image per world unit, 100 when it sets none.
    static float PixelsPerUnit(const SpriteRenderer& sprite);

    Vector3 position;
    Vector3 forward;
    Quaternion inverse;
    float halfWidth = 1.0f;
    float halfHeight = 1.0f;
    float width = 1.0f;
    float height = 1.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    float closer = 1.0f;  // how much larger everything is drawn at the closest zoom
};

}  // namespace Engine
