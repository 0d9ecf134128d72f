#include "engine/Render/RichTextLabel.h"

#include "engine/Core/GameObject.h"

namespace Engine {

void RichTextLabel::SetSprites(const std::vector<std::string>& imagePaths) {
    sprites_.assign(imagePaths.size(), RichTextSprite{});
    for (std::size_t i = 0; i < imagePaths.size(); ++i) {
        sprites_[i].image.path = imagePaths[i];
    }
}

void RichTextLabel::SetAlpha(float alpha) {
    Color color = GetColor();
    color.a = alpha;
    SetColor(color);
}

const std::vector<RichTextRun>& RichTextLabel::Runs() const {
    return parsed_.Runs(text_, sprites_.size(), GetGameObject().Name());
}

void RichTextLabel::VisitFields(FieldVisitor& visitor) {
    CanvasGraphic::VisitFields(visitor);
    visitor("text", text_);
    visitor("font", font_);
    visitor("fontSize", fontSize_);
    visitor("alignment", alignment_);
    visitor("sprites", sprites_);
}

}  // namespace Engine
