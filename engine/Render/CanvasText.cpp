#include "engine/Render/CanvasText.h"

namespace Engine {

void CanvasText::VisitFields(FieldVisitor& visitor) {
    CanvasGraphic::VisitFields(visitor);
    visitor("text", text_);
    visitor("font", font_);
    visitor("fontSize", fontSize_);
    visitor("alignment", alignment_);
}

}  // namespace Engine
