#include "engine/Render/WorldRichTextLabel.h"

#include "engine/Core/GameObject.h"

namespace Engine {

void WorldRichTextLabel::OnEnable() {
    Enlist();
}

void WorldRichTextLabel::OnDisable() {
    Delist();
}

const std::vector<RichTextRun>& WorldRichTextLabel::Runs() const {
    return RunsOf(GetGameObject().Name());
}

void WorldRichTextLabel::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    VisitRichTextFields(visitor);
    visitor("color", color_);
    visitor("sortingOrder", sortingOrder_);
}

}  // namespace Engine
