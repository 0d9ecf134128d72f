/*
 * Drives the views of the tutorial highlight: an overlay that fades, a rectangle and a circle that
 * shrink into place, a hand, and the words beside it. A show call turns the target into the right
 * coordinates, swaps the shapes, sizes and enlarges the chosen one, awaits its scale tween, and
 * then reveals the hand and hands the stored words to the words view. Hiding cuts the same tweens
 * short. The views are optional and checked before use, so a scene may leave one out.
 */
#include "game/Gameplay/Tutorials/ElementHighlightController.h"

#include "engine/Core/GameObject.h"
#include "engine/Render/Camera.h"
#include "engine/Tween/Tweens.h"

namespace Gameplay::Tutorials {
namespace {

constexpr float kOverlayFade = 0.1f;  // [s]
constexpr float kPopIn = 0.2f;        // [s]
// The shape starts this many times too large and shrinks to scale 1: a 100-unit circle first
// appears 300 units wide.
constexpr float kPopScale = 3.0f;

}  // namespace

void ElementHighlightController::SetShown(const Engine::Ref<Engine::CanvasRect>& view, bool shown) {
    if (view) {
        view->GetGameObject().SetActive(shown);
    }
}

void ElementHighlightController::SetAnchored(const Engine::Ref<Engine::CanvasRect>& view,
                                             const Engine::Vector3& position) {
    if (view) {
        view->SetAnchoredPosition({position.x, position.y});
    }
}

// Has to run before PopIn, which animates from whatever scale the view has: a shape left at 1 by
// an earlier pop-in would not move at all.
void ElementHighlightController::Prepare(const Engine::Ref<Engine::CanvasRect>& view,
                                         Engine::Vector2 size) {
    if (view) {
        view->SetSize(size);
        view->SetScale({kPopScale, kPopScale, kPopScale});
    }
}

// The reference is taken by value so that the coroutine keeps its own copy while it is suspended.
Engine::Task<void> ElementHighlightController::PopIn(Engine::Ref<Engine::CanvasRect> view) {
    if (!view) {
        co_return;
    }
    co_await Engine::Tweens::Scale(view->GetGameObject(), 1.0f, kPopIn).AwaitCompletion();
}

void ElementHighlightController::HideElements() {
    SetShown(_rectangleView, false);
    SetShown(_circleView, false);
    SetShown(_handPivot, false);
    if (_words) {
        _words->Hide();
    }
}

void ElementHighlightController::Cheer(const std::string& words, float seconds) {
    if (_words) {
        _words->Cheer(words, seconds);
    }
}

void ElementHighlightController::Hide() {
    // Only the shapes carry scale tweens here; the hand is switched on and off without one.
    for (const Engine::Ref<Engine::CanvasRect>& view : {_rectangleView, _circleView}) {
        if (view) {
            Engine::Tweens::KillTweensOf(view->GetTransform());
        }
    }
    if (_overlay) {
        // The fade is stopped before the opacity is set, since a running fade would write its own
        // value over the 0 on its next step.
        Engine::Tweens::KillTweensOf(*_overlay);
        _overlay->SetAlpha(0.0f);
    }
    HideElements();
}

Engine::Task<void> ElementHighlightController::ShowOverlayAsync() {
    if (_overlay) {
        co_await Engine::Tweens::Fade(*_overlay, 1.0f, kOverlayFade).AwaitCompletion();
    }
}

Engine::Task<void> ElementHighlightController::HideOverlayAsync() {
    if (_overlay) {
        co_await Engine::Tweens::Fade(*_overlay, 0.0f, kOverlayFade).AwaitCompletion();
    }
}

Engine::Task<void> ElementHighlightController::ShowRectangleAsync(Engine::Vector3 position,
                                                                  Engine::Vector2 size,
                                                                  CoordinationSpace space) {
    // A converted world position is an anchored one, so from here on World takes the same path as
    // Canvas.
    if (space == CoordinationSpace::World) {
        position = ConvertToAnchoredWorldPosition(position);
    }
    SetShown(_circleView, false);
    SetShown(_rectangleView, true);
    SetShown(_handPivot, false);
    Prepare(_rectangleView, size);
    // A UI element's position is given in world space, so it bypasses the anchored coordinates,
    // which are relative to this controller's pivot. The hand is placed now although it is still
    // hidden.
    if (space == CoordinationSpace::Position) {
        for (const Engine::Ref<Engine::CanvasRect>& view : {_rectangleView, _handPivot}) {
            if (view) {
                view->SetWorldPosition(position);
            }
        }
    } else {
        SetAnchored(_rectangleView, position);
        SetAnchored(_handPivot, position);
    }
    co_await PopIn(_rectangleView);
    SetShown(_handPivot, true);
    if (_words) {
        // Comes after the hand is switched on, because the plate is placed by the screen
        // rectangles of the shape and the hand. words_ is read only now, so a SetWords during the
        // pop-in still counts.
        _words->Say(words_, _rectangleView.Get(), _handPivot.Get());
    }
}

Engine::Task<void> ElementHighlightController::ShowCircleAsync(Engine::Vector3 position,
                                                               Engine::Vector2 size,
                                                               CoordinationSpace space) {
    if (space == CoordinationSpace::World) {
        position = ConvertToAnchoredWorldPosition(position);
    }
    SetShown(_circleView, true);
    SetShown(_rectangleView, false);
    SetShown(_handPivot, false);
    Prepare(_circleView, size);
    // There is no branch for Position here: its x and y would be used as anchored coordinates, so
    // a UI element's world position belongs with the rectangle.
    SetAnchored(_circleView, position);
    co_await PopIn(_circleView);
    SetAnchored(_handPivot, position);
    SetShown(_handPivot, true);
    if (_words) {
        _words->Say(words_, _circleView.Get(), _handPivot.Get());
    }
}

Engine::Vector3 ElementHighlightController::ConvertToAnchoredWorldPosition(
    Engine::Vector3 worldPosition) const {
    const Engine::Camera* camera = Engine::Camera::Main();
    const Engine::CanvasRect* own = GetGameObject().GetComponent<Engine::CanvasRect>();
    if (!camera || !own) {
        return {};
    }
    // Two steps: world to screen pixels through the camera, then pixels to this element's own
    // rectangle. The depth is dropped because the canvas is flat.
    const Engine::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
    Engine::Vector2 local;
    own->ScreenPointToLocalPoint({screen.x, screen.y}, local);
    return {local.x, local.y, 0.0f};
}

// words_ is not visited: it is run-time state, set through SetWords before each shape.
void ElementHighlightController::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_overlay", _overlay);
    visitor("_rectangleView", _rectangleView);
    visitor("_circleView", _circleView);
    visitor("_handPivot", _handPivot);
    visitor("_words", _words);
}

// Exposes by name the two calls that take no arguments and finish at once, without a task to
// await.
void ElementHighlightController::VisitMethods(Engine::MethodVisitor& visitor) {
    Engine::Component::VisitMethods(visitor);
    visitor("HideElements", this, &ElementHighlightController::HideElements);
    visitor("Hide", this, &ElementHighlightController::Hide);
}

}  // namespace Gameplay::Tutorials
