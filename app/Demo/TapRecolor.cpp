/*
 * Recolours the object's sprite when the pointer is released over it. Update tests the release
 * point against the sprite's outline as the main camera projects it, so a moved, turned or scaled
 * object is still hit where it is seen. The tap count also picks the next colour.
 */
#include "app/Demo/TapRecolor.h"

#include <array>

#include "engine/Core/GameObject.h"
#include "engine/Input/Input.h"
#include "engine/Render/Camera.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Services/Log.h"

using namespace Engine;

void TapRecolor::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("colors", colors_);
}

void TapRecolor::Update(float) {
    if (!Input::GetMouseButtonUp(0) || colors_.empty()) {
        return;
    }
    const Vector3 pointer = Input::MousePosition();
    if (!ContainsScreenPoint({pointer.x, pointer.y})) {
        return;
    }
    auto* sprite = GetGameObject().GetComponent<SpriteRenderer>();
    if (!sprite) {
        return;
    }
    // The count before this tap is the index, so the first tap shows colour 0; with three colours
    // the fourth tap gives 3 % 3 = 0 again.
    sprite->SetColor(colors_[static_cast<std::size_t>(taps_) % colors_.size()]);
    ++taps_;
    Log::Info("tapped '" + GetGameObject().Name() + "' " + std::to_string(taps_) + " time(s)");
}

bool TapRecolor::ContainsScreenPoint(Vector2 point) const {
    const auto* sprite = GetGameObject().GetComponent<SpriteRenderer>();
    const Camera* camera = Camera::Main();
    if (!sprite || !camera) {
        return false;
    }
    const Vector2 size = sprite->Size();
    const Vector2 pivot = sprite->Pivot();
    // The pivot is a fraction of the size: width 2 and pivot 0.5 put the left edge at -1 and the
    // right at 1.
    const float left = -pivot.x * size.x;
    const float bottom = -pivot.y * size.y;
    const std::array<Vector3, 4> local = {
        Vector3{left, bottom, 0}, Vector3{left + size.x, bottom, 0},
        Vector3{left + size.x, bottom + size.y, 0}, Vector3{left, bottom + size.y, 0}};
    // The projected quad is convex: inside when the point is on one side of every edge.
    std::array<Vector2, 4> corners;
    for (std::size_t i = 0; i < local.size(); ++i) {
        const Vector3 screen =
            camera->WorldToScreenPoint(GetGameObject().GetTransform().TransformPoint(local[i]));
        corners[i] = {screen.x, screen.y};
    }
    int sign = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector2 a = corners[i];
        const Vector2 b = corners[(i + 1) % corners.size()];
        const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        // A point exactly on an edge's line gives 0 and has no say, so the border counts as
        // inside.
        const int side = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (side != 0) {
            if (sign != 0 && side != sign) {
                return false;
            }
            sign = side;
        }
    }
    return true;
}
