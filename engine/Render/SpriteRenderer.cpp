/*
 * Passes the component's own fields to a visitor first, then every value this class stores, each
 * under its name.
 */
#include "engine/Render/SpriteRenderer.h"

namespace Engine {

void SpriteRenderer::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("sprite", sprite_);
    visitor("color", color_);
    visitor("size", size_);
    visitor("pixelsPerUnit", pixelsPerUnit_);
    visitor("pivot", pivot_);
    visitor("flipX", flipX_);
    visitor("flipY", flipY_);
    visitor("sortingOrder", sortingOrder_);
    visitor("material", material_);
}

}  // namespace Engine
