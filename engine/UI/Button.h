#pragma once

#include "engine/Core/Component.h"
#include "engine/Events/Event.h"

namespace Engine {

// A control on the canvas that the UI event system presses and clicks. It takes the touches
// that land on a raycast-target graphic on its object or below it (the nearest button up from
// the graphic wins).
//
// `Pressed` is raised when a pointer goes down on it while it is interactable; `Released`
// when that pointer goes up or is lost, wherever it is; `Clicked` after `Released` when the
// pointer went up still on this button and the button is still interactable. A button whose
// own flag is off but which could otherwise react (RefusesPresses) raises none of these:
// `Refused` instead, when a pointer went down and up on it, so that it can say why. The four
// are bindable in scene files ("pressed", "released", "clicked", "refused").
class Button : public Component {
public:
    Event<> Pressed;
    Event<> Released;
    Event<> Clicked;
    Event<> Refused;

    // The button's own flag.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Whether it reacts now: its own flag, enabled in the scene, and every canvas group above
    // it interactable.
    bool IsInteractable() const;
    // Its own flag is off, and it is enabled in the scene under interactable canvas groups.
    bool RefusesPresses() const;

    // Held by at least one pointer.
    bool IsPressed() const { return presses_ > 0; }

    // For the UI event system: a pointer went down on it; the pointer is over (`click` true
    // when it came up on it).
    void PointerDown();
    void PointerUp(bool click);
    // A pointer went down and up on it while it refused presses.
    void PointerRefused();

    void VisitFields(FieldVisitor& visitor) override;

private:
    bool interactable_ = true;
    int presses_ = 0;
};

}  // namespace Engine
