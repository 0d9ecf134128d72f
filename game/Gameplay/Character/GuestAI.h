#pragma once

#include "engine/Core/Component.h"
#include "engine/Object/Object.h"

namespace Gameplay::Character {

class GuestCharacter;

// Marks a guest's object for code that looks for guests; it has no behaviour of its own.
// Belongs on an object that also carries a GuestCharacter.
class GuestAI : public Engine::Component {
public:
    // The GuestCharacter on the same object, looked up on first use; nullptr when there is none.
    GuestCharacter* Character();

private:
    Engine::Ref<GuestCharacter> character_;
    bool lookedUp_ = false;
};

}  // namespace Gameplay::Character
