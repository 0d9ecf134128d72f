/*
 * Works out how a canvas in reference pixels fits the current picture. Both results are computed
 * from Screen's size on each call, so a resize needs no notification.
 */
#include "engine/Render/Canvas.h"

#include <algorithm>

#include "engine/Render/EnableSequence.h"
#include "engine/Render/Screen.h"

namespace Engine {

float Canvas::ScaleFactor() const {
    const float byWidth = referenceResolution_.x > 0.0f
                              ? static_cast<float>(Screen::Width()) / referenceResolution_.x
                              : 1.0f;
    const float byHeight = referenceResolution_.y > 0.0f
                               ? static_cast<float>(Screen::Height()) / referenceResolution_.y
                               : 1.0f;
    // With a 1080 x 1920 reference and a 540 x 1200 picture the factors are 0.5 and 0.625; 0.5
    // wins, and CanvasArea becomes 1080 x 2400.
    return std::min(byWidth, byHeight);
}

Rect Canvas::CanvasArea() const {
    const float scale = ScaleFactor();
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()) / scale,
            static_cast<float>(Screen::Height()) / scale};
}

void Canvas::OnEnable() {
    // Taken anew at each enabling, since it decides between equal sorting orders.
    enableSequence_ = EnableSequence::Next();
}

void Canvas::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("referenceResolution", referenceResolution_);
    visitor("sortingOrder", sortingOrder_);
}

}  // namespace Engine
