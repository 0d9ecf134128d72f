#pragma once

#include "game/Gameplay/Core/StateMachine/BaseState.h"

namespace Gameplay::Core::StateMachine {

// The character's idle, decision-making state: every other state returns to it with
// SwitchState<EntryStateBase>().
class EntryStateBase : public BaseState {
public:
    using BaseState::BaseState;
};

}  // namespace Gameplay::Core::StateMachine
