/*
 * Lays out user-interface elements and maps them to the picture. Place climbs to the nearest
 * canvas, then works back down, fitting each rectangle into its parent's and folding local scales
 * into one scale and offset. Rectangles stay in unscaled reference pixels; a screen position is p
 * * scale + offset. Sizes, positions, hit tests and screen rectangles are derived from that
 * result, which is computed anew at each call, so there is no cache to invalidate.
 */
#include "engine/Render/CanvasRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Render/Canvas.h"

namespace Engine {

namespace {

using Placement = CanvasRect::Mapping;

std::optional<Placement> Place(const GameObject& object) {
    // The canvas ends the recursion, whether it is enabled or not. Its object's own CanvasRect and
    // local scale are not applied.
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        const float s = canvas->ScaleFactor();
        const Rect area = canvas->CanvasArea();
        return Placement{area, {s, s}, {}, area.Center()};
    }
    if (!object.Parent()) {
        return std::nullopt;
    }
    // The parent comes first, because this object's layout needs the parent's finished rectangle.
    std::optional<Placement> placement = Place(*object.Parent());
    if (!placement) {
        return std::nullopt;
    }
    // Without a CanvasRect the object keeps its parent's rectangle and scales about the centre.
    Vector2 pivot{0.5f, 0.5f};
    if (const CanvasRect* own = object.GetComponent<CanvasRect>()) {
        placement->rect = own->LayoutIn(placement->rect);
        pivot = own->Pivot();
    }
    placement->pivot = {placement->rect.x + pivot.x * placement->rect.width,
                        placement->rect.y + pivot.y * placement->rect.height};
    const Vector3& localScale = object.GetTransform().LocalScale();
    if (localScale.x != 1.0f || localScale.y != 1.0f) {
        // p -> c + (p - c) * k, then the parent's mapping.
        const Rect& r = placement->rect;
        const Vector2 c{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
        const Vector2 k{localScale.x, localScale.y};
        // The offset must be updated before the scale, since it uses the parent's scale. With c =
        // 100, k = 2 and a parent scale of 1.5 the offset changes by -150 and the scale becomes 3,
        // so the pivot stays at 100 * 3 - 150 = 150, where the parent put it.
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
    // In a parent 1000 wide at x 0, anchors 0 and 1 with sizeDelta -40 give a width of 960; with
    // pivot 0.5 and no anchoredPosition the left edge is at 20.
    const Vector2 size = boxMax - boxMin + sizeDelta_;
    const Vector2 pivotAt{boxMin.x + (boxMax.x - boxMin.x) * pivot_.x + anchoredPosition_.x,
                          boxMin.y + (boxMax.y - boxMin.y) * pivot_.y + anchoredPosition_.y};
    return {pivotAt.x - pivot_.x * size.x, pivotAt.y - pivot_.y * size.y, size.x, size.y};
}

std::optional<CanvasRect::Mapping> CanvasRect::MappingOf(const GameObject& object) {
    return Place(object);
}

Vector2 CanvasRect::Size() const {
    const GameObject* parent = GetGameObject().Parent();
    const std::optional<Placement> outer = parent ? Place(*parent) : std::nullopt;
    return LayoutIn(outer ? outer->rect : Rect{}).Size();
}

void CanvasRect::SetSize(Vector2 size) {
    // Size is the anchor box plus sizeDelta, so the difference carries over one to one: from 960
    // to 900, a sizeDelta of -40 becomes -100.
    sizeDelta_ += size - Size();
}

Vector3 CanvasRect::Scale() const {
    return GetTransform().LocalScale();
}

void CanvasRect::SetScale(const Vector3& scale) {
    GetTransform().SetLocalScale(scale);
}

Vector3 CanvasRect::WorldPosition() const {
    const std::optional<Placement> own = Place(GetGameObject());
    if (!own) {
        return {};
    }
    const Vector2 p = own->ToScreen(own->pivot);
    return {p.x, p.y, 0.0f};
}

void CanvasRect::SetWorldPosition(const Vector3& screenPosition) {
    const GameObject* parent = GetGameObject().Parent();
    const std::optional<Placement> outer = parent ? Place(*parent) : std::nullopt;
    // A parent scale of zero on either axis cannot be divided out, so the position is left alone.
    if (!outer || outer->scale.x == 0.0f || outer->scale.y == 0.0f) {
        return;
    }
    const Vector3 now = WorldPosition();
    // Divides by the parent's scale, not the element's own, because anchoredPosition lives in the
    // parent's space and own scaling leaves the pivot in place. Moving 30 screen pixels at scale
    // 1.5 adds 20.
    anchoredPosition_ += Vector2{(screenPosition.x - now.x) / outer->scale.x,
                                 (screenPosition.y - now.y) / outer->scale.y};
}

bool CanvasRect::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const {
    const std::optional<Placement> own = Place(GetGameObject());
    if (!own || own->scale.x == 0.0f || own->scale.y == 0.0f) {
        return false;
    }
    // Undoes ToScreen, then measures from the pivot.
    local = Vector2{(screenPoint.x - own->offset.x) / own->scale.x,
                    (screenPoint.y - own->offset.y) / own->scale.y} -
            own->pivot;
    return true;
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
    // A negative scale swaps the edges, so the corners are put back in order to keep width and
    // height from going negative.
    return Rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

std::optional<Rect> CanvasRect::ScreenRect() const {
    return ScreenRectOf(GetGameObject());
}

Canvas* CanvasRect::CanvasOf(const GameObject& object) {
    Canvas* canvas = object.GetComponentInParent<Canvas>();
    // If the canvas found is disabled the result is nullptr; the search does not go on to one
    // further up.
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
