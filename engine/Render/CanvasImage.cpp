/*
 * Passes the image's own fields to a visitor after those shared by canvas graphics.
 */
#include "engine/Render/CanvasImage.h"

namespace Engine {

void CanvasImage::VisitFields(FieldVisitor& visitor) {
    CanvasGraphic::VisitFields(visitor);
    visitor("image", image_);
    visitor("fillAmount", fillAmount_);
    visitor("preserveAspect", preserveAspect_);
}

}  // namespace Engine
