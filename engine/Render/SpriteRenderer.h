#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Render/EnabledList.h"
#include "engine/Render/Material.h"

namespace Engine {

// A flat image drawn in its object's own plane (local x right, y up, z = 0): the quad's corners
// go through the object's world matrix (position, rotation, scale) and the camera's projection.
// Nothing turns it toward the viewer. Drawn back to front: a lower sortingOrder draws first
// whatever the depth; within one sortingOrder the sprite whose position is farther along the
// camera's Forward draws first; equal depths draw in the order they were enabled.
class SpriteRenderer : public EnabledList<SpriteRenderer> {
public:
    SpriteRenderer() = default;

    // PNG or SVG under the assets folder. Empty: nothing is drawn.
    const AssetRef& Sprite() const { return sprite_; }
    void SetSprite(std::string path) { sprite_.path = std::move(path); }
    // Multiplies the image, alpha included.
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // Size of the quad [world units, before the object's scale]. A zero component takes the
    // image's own pixel size divided by PixelsPerUnit.
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float pixelsPerUnit) { pixelsPerUnit_ = pixelsPerUnit; }
    // The point of the quad at the object's position, 0..1 across the quad (0.5, 0.5: centre).
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    // Mirror the image inside the quad; the quad itself stays.
    bool FlipX() const { return flipX_; }
    bool FlipY() const { return flipY_; }
    void SetFlip(bool flipX, bool flipY) {
        flipX_ = flipX;
        flipY_ = flipY;
    }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // This renderer's own material values (see Material for the names drawing reads).
    Material& GetMaterial() { return material_; }
    const Material& GetMaterial() const { return material_; }

    void VisitFields(FieldVisitor& visitor) override;

private:
    AssetRef sprite_{AssetKind::Image};
    Color color_ = Color::White;
    Vector2 size_;
    float pixelsPerUnit_ = 100.0f;
    Vector2 pivot_{0.5f, 0.5f};
    bool flipX_ = false;
    bool flipY_ = false;
    int sortingOrder_ = 0;
    Material material_;
};

}  // namespace Engine
