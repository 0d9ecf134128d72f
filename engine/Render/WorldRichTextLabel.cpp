/*
 * Fetches the label's runs using its object's name, and visits its own two fields after the
 * component and rich text ones.
 */
#include "engine/Render/WorldRichTextLabel.h"

#include "engine/Core/GameObject.h"

namespace Engine {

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
