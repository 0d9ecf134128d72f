/*
 * Works out how reference pixels scale to the picture, and finds which canvas graphics a screen
 * pixel touches. IsOverInteractive only asks whether a reacting graphic is hit, while Raycast
 * needs the top-most one and so goes through the sorted draw order. Both rely on
 * CanvasGroup::EffectOn for the groups' say and on ScreenRect for the area. The number taken in
 * OnEnable breaks ties between canvases of equal sortingOrder.
 */
#include "engine/Render/Canvas.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/CanvasGraphic.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/EnableSequence.h"
#include "engine/Render/Screen.h"

namespace Engine {

// A 1080 x 2400 picture with a 1080 x 1920 reference gives 1 and 1.25, so the scale is 1 and the
// canvas area 1080 x 2400. A reference side of zero or less counts as 1, which still takes part in
// the minimum.
float Canvas::ScaleFactor() const {
    const float byWidth = referenceResolution_.x > 0.0f
                              ? static_cast<float>(Screen::Width()) / referenceResolution_.x
                              : 1.0f;
    const float byHeight = referenceResolution_.y > 0.0f
                               ? static_cast<float>(Screen::Height()) / referenceResolution_.y
                               : 1.0f;
    return std::min(byWidth, byHeight);
}

Rect Canvas::CanvasArea() const {
    const float scale = ScaleFactor();
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()) / scale,
            static_cast<float>(Screen::Height()) / scale};
}

bool Canvas::IsOverInteractive(Vector2 screenPixel) {
    const Runtime* runtime = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    // One hit is enough, so the list needs no sorting.
    for (const CanvasGraphic* graphic : CanvasGraphic::AllEnabled()) {
        if (!graphic->RaycastTarget()) {
            continue;
        }
        const GameObject& object = graphic->GetGameObject();
        if (runtime && (!object.GetScene() || &object.GetScene()->GetRuntime() != runtime)) {
            continue;
        }
        // ScreenRect also answers below a disabled canvas, so the canvas has to be checked
        // separately.
        if (!graphic->GetCanvas()) {
            continue;
        }
        const CanvasGroup::Effect effect = CanvasGroup::EffectOn(object);
        if (!effect.interactable || !effect.blocksRaycasts) {
            continue;
        }
        const std::optional<Rect> rect = graphic->ScreenRect();
        if (rect && rect->Contains(screenPixel)) {
            return true;
        }
    }
    return false;
}

CanvasGraphic* Canvas::Raycast(Vector2 screenPixel) {
    if (!Runtime::HasCurrent()) {
        return nullptr;
    }
    // InDrawOrder has already dropped other runtimes' graphics and those without an enabled
    // canvas.
    const std::vector<CanvasGraphic*> graphics = CanvasGraphic::InDrawOrder(Runtime::Current());
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        CanvasGraphic* graphic = *it;
        if (!graphic->RaycastTarget() ||
            !CanvasGroup::EffectOn(graphic->GetGameObject()).blocksRaycasts) {
            continue;
        }
        const std::optional<Rect> rect = graphic->ScreenRect();
        if (rect && rect->Contains(screenPixel)) {
            return graphic;
        }
    }
    return nullptr;
}

void Canvas::OnEnable() {
    enableSequence_ = EnableSequence::Next();
}

void Canvas::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("referenceResolution", referenceResolution_);
    visitor("sortingOrder", sortingOrder_);
}

}  // namespace Engine
