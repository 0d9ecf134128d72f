#pragma once

#include <string>
#include <utility>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Tasks/Task.h"
#include "game/Gameplay/Tutorials/CoordinationSpace.h"
#include "game/Gameplay/Tutorials/TutorialWords.h"

namespace Gameplay::Tutorials {

// The tutorial's screen overlay: a dimming layer, a rectangular or circular highlight that
// pops onto the element to touch, and a pointing hand. It sits on a UI element whose
// rectangle is the reference of canvas coordinates; the shapes and the hand are its children,
// anchored at its pivot. It keeps no state beyond what its views show.
class ElementHighlightController : public Engine::Component {
public:
    // Deactivates the rectangle, the circle, the hand and the words; the overlay stays as it is.
    void HideElements();
    // Stops the fades and pop-ins without completing them, clears the overlay at once, then
    // HideElements.
    void Hide();
    // Fade the overlay to opacity 1 / 0 over 0.1 s.
    Engine::Task<void> ShowOverlayAsync();
    Engine::Task<void> HideOverlayAsync();
    // Shows the shape at `position` with `size` [canvas units], popping its scale from 3 to 1
    // over 0.2 s, and shows the hand there once the pop-in has ended. The rectangle takes a
    // Position as the world position of it and of the hand; the circle treats every space but
    // World as anchored coordinates.
    Engine::Task<void> ShowRectangleAsync(Engine::Vector3 position, Engine::Vector2 size,
                                          CoordinationSpace space);
    Engine::Task<void> ShowCircleAsync(Engine::Vector3 position, Engine::Vector2 size,
                                       CoordinationSpace space);
    // The words the hand of the next shape says (empty: none); they show with the hand.
    void SetWords(std::string words) { words_ = std::move(words); }
    // Words in the middle of the screen for `seconds` [s], without shape or hand.
    void Cheer(const std::string& words, float seconds);
    // The words view, or nullptr when the scene gives none.
    TutorialWords* Words() const { return _words.Get(); }

    // A world point in the controller's canvas coordinates (from its pivot), z 0: projected
    // by the main camera, then into this element's rectangle. (0, 0, 0) without either.
    Engine::Vector3 ConvertToAnchoredWorldPosition(Engine::Vector3 worldPosition) const;

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void VisitMethods(Engine::MethodVisitor& visitor) override;

private:
    static void SetShown(const Engine::Ref<Engine::CanvasRect>& view, bool shown);
    static void SetAnchored(const Engine::Ref<Engine::CanvasRect>& view,
                            const Engine::Vector3& position);
    // Size, and scale 3 on all axes, before the pop-in.
    static void Prepare(const Engine::Ref<Engine::CanvasRect>& view, Engine::Vector2 size);
    // Scale to 1 over 0.2 s; completes when it ends (at once without a view).
    static Engine::Task<void> PopIn(Engine::Ref<Engine::CanvasRect> view);

    Engine::Ref<Engine::CanvasGroup> _overlay;
    Engine::Ref<Engine::CanvasRect> _rectangleView;
    Engine::Ref<Engine::CanvasRect> _circleView;
    Engine::Ref<Engine::CanvasRect> _handPivot;
    Engine::Ref<TutorialWords> _words;
    std::string words_;
};

}  // namespace Gameplay::Tutorials
