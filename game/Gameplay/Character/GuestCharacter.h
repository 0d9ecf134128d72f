#pragma once

#include "engine/Core/Component.h"

namespace Gameplay::Character {

// A hotel guest: the character that a car brings, that lines up at the reception and holds a
// ticket there. For now it is only the guest's presence in the scene: its object, its
// position (GetTransform) and its lifetime, which is what the reception line reads.
class GuestCharacter : public Engine::Component {};

}  // namespace Gameplay::Character
