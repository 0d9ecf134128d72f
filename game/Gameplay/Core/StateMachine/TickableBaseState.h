#pragma once

#include "game/Gameplay/Core/StateMachine/BaseState.h"
#include "game/Gameplay/Core/StateMachine/Interfaces/ITickable.h"

namespace Gameplay::Core::StateMachine {

// A state without data that the character ticks every frame while it is current.
class TickableBaseState : public BaseState, public ITickable {
public:
    using BaseState::BaseState;
};

}  // namespace Gameplay::Core::StateMachine
