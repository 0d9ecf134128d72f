/*
 * Visits the shared graphic fields first, then the text block's.
 */
#include "engine/Render/CanvasText.h"

namespace Engine {

void CanvasText::VisitFields(FieldVisitor& visitor) {
    CanvasGraphic::VisitFields(visitor);
    VisitTextFields(visitor);
}

}  // namespace Engine
