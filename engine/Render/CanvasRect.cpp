#include "engine/Render/CanvasRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Render/Canvas.h"

namespace Engine {

namespace {

// Maps reference pixels of one element's space to screen pixels: p -> p * scale + offset.
struct Placement {
    Rect rect;  // the element's layout rectangle, in the space `scale` and `offset` map from
    Vector2 scale;
    Vector2 offset;
};

std::optional<Placement> Place(const GameObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        const float s = canvas->ScaleFactor();
        return Placement{canvas->CanvasArea(), {s, s}, {}};
    }
    if (!object.Parent()) {
        return std::nullopt;
    }
    std::optional<Placement> placement = Place(*object.Parent());
    if (!placement) {
        return std::nullopt;
    }
    Vector2 pivot{0.5f, 0.5f};
    if (const CanvasRect* own = object.GetComponent<CanvasRect>()) {
        placement->rect = own->LayoutIn(placement->rect);
        pivot = own->Pivot();
    }
    const Vector3& localScale = object.GetTransform().LocalScale();
    if (localScale.x != 1.0f || localScale.y != 1.0f) {
        // p -> c + (p - c) * k, then the parent's mapping.
        const Rect& r = placement->rect;
        const Vector2 c{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
        const Vector2 k{localScale.x, localScale.y};
        placement->offset +=
            Vector2{(c.x - c.x * k.x) * placement->scale.x, (c.y - c.y * k.y) * placement->scale.y};
        placement->scale = Vector2{placement->scale.x * k.x, placement->scale.y * k.y};
    }
    return placement;
}

}  // namespace

Rect CanvasRect::LayoutIn(const Rect& parent) const {
    const Vector2 boxMin{parent.x + anchorMin_.x * parent.width,
                         parent.y + anchorMin_.y * parent.height};
    const Vector2 boxMax{parent.x + anchorMax_.x * parent.width,
                         parent.y + anchorMax_.y * parent.height};
    const Vector2 size = boxMax - boxMin + sizeDelta_;
    const Vector2 pivotAt{boxMin.x + (boxMax.x - boxMin.x) * pivot_.x + anchoredPosition_.x,
                          boxMin.y + (boxMax.y - boxMin.y) * pivot_.y + anchoredPosition_.y};
    return {pivotAt.x - pivot_.x * size.x, pivotAt.y - pivot_.y * size.y, size.x, size.y};
}

std::optional<Rect> CanvasRect::ScreenRectOf(const GameObject& object) {
    std::optional<Placement> placement = Place(object);
    if (!placement) {
        return std::nullopt;
    }
    const Rect& r = placement->rect;
    const float x0 = r.x * placement->scale.x + placement->offset.x;
    const float x1 = r.XMax() * placement->scale.x + placement->offset.x;
    const float y0 = r.y * placement->scale.y + placement->offset.y;
    const float y1 = r.YMax() * placement->scale.y + placement->offset.y;
    return Rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

std::optional<Rect> CanvasRect::ScreenRect() const {
    return ScreenRectOf(GetGameObject());
}

Canvas* CanvasRect::CanvasOf(const GameObject& object) {
    Canvas* canvas = object.GetComponentInParent<Canvas>();
    return canvas && canvas->IsActiveAndEnabled() ? canvas : nullptr;
}

void CanvasRect::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("anchorMin", anchorMin_);
    visitor("anchorMax", anchorMax_);
    visitor("pivot", pivot_);
    visitor("anchoredPosition", anchoredPosition_);
    visitor("sizeDelta", sizeDelta_);
}

}  // namespace Engine
