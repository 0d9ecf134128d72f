/*
 * Picks between two routes to a screen point: the canvas rectangle for controls, the main camera's
 * projection for everything else.
 */
#include "engine/Render/ScreenPoint.h"

#include "engine/Core/GameObject.h"
#include "engine/Render/Camera.h"
#include "engine/Render/CanvasRect.h"

namespace Engine {

std::optional<Vector2> ScreenPoint::Of(const GameObject& object) {
    if (CanvasRect::CanvasOf(object)) {
        if (const std::optional<Rect> rect = CanvasRect::ScreenRectOf(object)) {
            return rect->Center();
        }
        // A control never falls through to the camera route.
        return std::nullopt;
    }
    return OfWorld(object.GetTransform().Position());
}

std::optional<Vector2> ScreenPoint::OfWorld(const Vector3& world) {
    const Camera* camera = Camera::Main();
    if (!camera) {
        return std::nullopt;
    }
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // Only depth is tested, so a point in front but outside the picture is still returned.
    if (screen.z <= 0.0f) {
        return std::nullopt;
    }
    return Vector2{screen.x, screen.y};
}

}  // namespace Engine
