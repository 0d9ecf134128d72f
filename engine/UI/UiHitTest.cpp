/*
 * Tests a screen pixel against the rectangles of the canvas graphics. IsOverInteractive needs a
 * yes or no, so it takes the enabled graphics in any order and stops at the first match. Raycast
 * must name the top-most one, so it needs the draw order and a current runtime.
 */
#include "engine/UI/UiHitTest.h"

#include <optional>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/CanvasGraphic.h"
#include "engine/Render/CanvasGroup.h"

namespace Engine {

bool UiHitTest::IsOverInteractive(Vector2 screenPixel) {
    const Runtime* runtime = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    for (const CanvasGraphic* graphic : CanvasGraphic::AllEnabled()) {
        if (!graphic->RaycastTarget()) {
            continue;
        }
        const GameObject& object = graphic->GetGameObject();
        if (runtime && (!object.GetScene() || &object.GetScene()->GetRuntime() != runtime)) {
            continue;
        }
        if (!graphic->GetCanvas()) {
            continue;
        }
        const CanvasGroup::Effect effect = CanvasGroup::EffectOn(object);
        // Stricter than Raycast, which asks for blocksRaycasts alone: a group that is not
        // interactable can stop a touch there and still give false here.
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

CanvasGraphic* UiHitTest::Raycast(Vector2 screenPixel) {
    if (!Runtime::HasCurrent()) {
        return nullptr;
    }
    const std::vector<CanvasGraphic*> graphics = CanvasGraphic::InDrawOrder(Runtime::Current());
    // The list runs from first drawn to last, so walking it backwards meets the top-most hit
    // first.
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

}  // namespace Engine
