/*
 * Switches a bar's whole object on and off and writes its fill to the sprite's material; Show and
 * Hide leave the fill alone, so a bar shown again needs an UpdateBar for a new value.
 */
#include "game/Gameplay/ProgressBarController.h"

#include "engine/Core/GameObject.h"

namespace Gameplay {

void ProgressBarController::Show() {
    GetGameObject().SetActive(true);
}

void ProgressBarController::Hide() {
    GetGameObject().SetActive(false);
}

void ProgressBarController::UpdateBar(float fillAmount) {
    if (Engine::SpriteRenderer* sprite = _spriteRenderer.Get()) {
        sprite->GetMaterial().SetFloat(fillAmountPropertyId_, fillAmount);
    }
}

void ProgressBarController::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_spriteRenderer", _spriteRenderer);
}

}  // namespace Gameplay
