#include "engine/Render/WorldRichTextLabel.h"

#include "engine/Core/GameObject.h"
#include "engine/Render/EnableSequence.h"

namespace Engine {

namespace {
std::vector<WorldRichTextLabel*>& EnabledLabels() {
    static std::vector<WorldRichTextLabel*> labels;
    return labels;
}
}  // namespace

const std::vector<WorldRichTextLabel*>& WorldRichTextLabel::Enabled() {
    return EnabledLabels();
}

void WorldRichTextLabel::OnEnable() {
    enableSequence_ = EnableSequence::Next();
    EnabledLabels().push_back(this);
}

void WorldRichTextLabel::OnDisable() {
    std::erase(EnabledLabels(), this);
}

void WorldRichTextLabel::SetSprites(const std::vector<std::string>& imagePaths) {
    sprites_.assign(imagePaths.size(), RichTextSprite{});
    for (std::size_t i = 0; i < imagePaths.size(); ++i) {
        sprites_[i].image.path = imagePaths[i];
    }
}

const std::vector<RichTextRun>& WorldRichTextLabel::Runs() const {
    return parsed_.Runs(text_, sprites_.size(), GetGameObject().Name());
}

void WorldRichTextLabel::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("text", text_);
    visitor("font", font_);
    visitor("fontSize", fontSize_);
    visitor("color", color_);
    visitor("alignment", alignment_);
    visitor("sprites", sprites_);
    visitor("sortingOrder", sortingOrder_);
}

}  // namespace Engine
