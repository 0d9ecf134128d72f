/*
 * Joins the canvas graphic's colour and fields with the rich-text block's parsing, and gives the
 * game object's name as owner for warnings about sprites out of range.
 */
#include "engine/Render/RichTextLabel.h"

#include "engine/Core/GameObject.h"

namespace Engine {

void RichTextLabel::SetAlpha(float alpha) {
    Color color = GetColor();
    color.a = alpha;
    SetColor(color);
}

const std::vector<RichTextRun>& RichTextLabel::Runs() const {
    return RunsOf(GetGameObject().Name());
}

void RichTextLabel::VisitFields(FieldVisitor& visitor) {
    CanvasGraphic::VisitFields(visitor);
    VisitRichTextFields(visitor);
}

}  // namespace Engine
