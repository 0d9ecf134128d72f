#include "engine/Render/SpriteRenderer.h"

#include "engine/Render/EnableSequence.h"

namespace Engine {

namespace {
std::vector<SpriteRenderer*>& EnabledSprites() {
    static std::vector<SpriteRenderer*> sprites;
    return sprites;
}
}  // namespace

const std::vector<SpriteRenderer*>& SpriteRenderer::Enabled() {
    return EnabledSprites();
}

void SpriteRenderer::OnEnable() {
    enableSequence_ = EnableSequence::Next();
    EnabledSprites().push_back(this);
}

void SpriteRenderer::OnDisable() {
    std::erase(EnabledSprites(), this);
}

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
