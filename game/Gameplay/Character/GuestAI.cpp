/*
 * Finds the guest on its own object once and remembers the outcome, even when there is none.
 */
#include "game/Gameplay/Character/GuestAI.h"

#include "engine/Core/GameObject.h"
#include "game/Gameplay/Character/GuestCharacter.h"

namespace Gameplay::Character {

GuestCharacter* GuestAI::Character() {
    if (!lookedUp_) {
        lookedUp_ = true;
        character_ = GetGameObject().GetComponent<GuestCharacter>();
    }
    return character_.Get();
}

}  // namespace Gameplay::Character
