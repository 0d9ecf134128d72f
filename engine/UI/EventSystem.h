#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Math/Vector2.h"
#include "engine/Object/Object.h"

namespace Engine {

class Button;
class CanvasGraphic;
class Runtime;

// Delivers the frame's touches (the mouse is one) to the canvas's buttons. There is one per
// runtime, in the game scene; a scene file with two fails to load, and one that wakes while
// another exists logs an error and stays off for good.
//
// Its enabled flag switches all UI input: while it is off no button is pressed or clicked,
// and Input::IsPointerOverUI() answers false; switching it off releases the buttons it holds
// (Released, no Clicked).
//
// Each frame (ProcessFrame, the FramePhase::UiEvents step after Input's): a touch that begins is
// hit-tested (UiHitTest::Raycast); the nearest enabled button up from the graphic hit is pressed if
// it is interactable. A touch that ends releases its button, and clicks it when the same hit test
// at the end finds that button again. A cancelled or vanished touch (ResetInputAxes) releases
// without a click. Main thread only.
//
// While it is held to one button (SetOnlyButton), that button alone takes touches: a touch that
// begins anywhere else presses nothing, and TakesAllInput() answers false, so that the back key
// and the camera's drags wait as well.
class EventSystem : public Component {
public:
    ~EventSystem() override;

    // The current runtime's event system (the first to wake), or nullptr.
    static EventSystem* Current();
    // Whether the current runtime has an event system and it is on: what the camera asks
    // before it takes a drag (absent or off counts as "over UI" there).
    static bool IsOn();
    // Whether the current runtime has an event system, it is on and it is held to no button:
    // what the back key and the camera's drags ask.
    static bool TakesAllInput();
    // Whether a touch at `screenPixel` is over an interactive UI element: false while the
    // event system is off or absent (see UiHitTest::IsOverInteractive).
    static bool IsPointerOverUi(Vector2 screenPixel);

    // The per-frame step of the current runtime's event system.
    static void ProcessFrame();

    // Enabled in the scene and not a second one.
    bool IsActive() const { return IsActiveAndEnabled() && !duplicate_; }

    // The nearest enabled button at or above `graphic`'s object, or nullptr.
    static Button* ButtonOf(const CanvasGraphic* graphic);

    // Holds the touches to `button` (nullptr: every button again). A press held on another
    // button is released without a click. A held button that is destroyed leaves no button
    // taking touches until the hold is lifted.
    void SetOnlyButton(Button* button);
    bool IsHeldToOneButton() const { return onlyButtonSet_; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    struct Press {
        int finger;
        Ref<Button> button;
        bool refused = false;  // the button refused the press (Button::Refused at a click)
    };

    void Process();
    void ReleaseAll();
    void Release(int finger, bool allowClick, Vector2 position);

    // Whether `button` may be pressed now: no hold, or the held button itself.
    bool Admits(const Button* button) const;

    bool duplicate_ = false;
    std::vector<Press> presses_;
    bool onlyButtonSet_ = false;
    Ref<Button> onlyButton_;
};

}  // namespace Engine
