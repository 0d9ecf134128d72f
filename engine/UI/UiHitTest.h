#pragma once

#include "engine/Math/Vector2.h"

namespace Engine {

class CanvasGraphic;

// The UI's hit test: which of the current runtime's canvas graphics a touch at a screen pixel
// (bottom-left origin) meets. The event system presses and clicks with it, and Input asks it,
// through the event system, before treating a touch as a touch of the world. Main thread only.
class UiHitTest {
public:
    // True when an enabled image or text with raycastTarget on, on an enabled canvas of the
    // current runtime, contains `screenPixel`, and every enabled CanvasGroup on it and above it
    // is interactable and blocks raycasts.
    static bool IsOverInteractive(Vector2 screenPixel);
    // The top-most graphic of the current runtime that stops a touch at `screenPixel`: canvases
    // from the top one down, inside a canvas from the last drawn; a graphic counts when its
    // raycastTarget is on and its canvas groups (combined) block raycasts. A group that is not
    // interactable still stops the touch: it only keeps the controls below it from reacting.
    // nullptr over no such graphic.
    static CanvasGraphic* Raycast(Vector2 screenPixel);
};

}  // namespace Engine
