/*
 * Counts the pointers held on a button and raises its events in the order Pressed, Released,
 * Clicked.
 */
#include "engine/UI/Button.h"

#include "engine/Core/GameObject.h"
#include "engine/Render/CanvasGroup.h"

namespace Engine {

bool Button::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() &&
           CanvasGroup::EffectOn(GetGameObject()).interactable;
}

bool Button::RefusesPresses() const {
    return !interactable_ && IsActiveAndEnabled() &&
           CanvasGroup::EffectOn(GetGameObject()).interactable;
}

void Button::PointerRefused() {
    // Checked again, as the button may have changed since the pointer went down.
    if (RefusesPresses()) {
        Refused.Invoke();
    }
}

void Button::PointerDown() {
    ++presses_;
    Pressed.Invoke();
}

void Button::PointerUp(bool click) {
    // An unmatched up leaves the count at 0. With two pointers down, the first up leaves 1: still
    // pressed.
    if (presses_ > 0) {
        --presses_;
    }
    Released.Invoke();
    // Asked after the Released listeners have run, so one that turns the button off there prevents
    // the click.
    if (click && IsInteractable()) {
        Clicked.Invoke();
    }
}

void Button::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("interactable", interactable_);
    visitor("pressed", Pressed);
    visitor("released", Released);
    visitor("clicked", Clicked);
    visitor("refused", Refused);
}

}  // namespace Engine
