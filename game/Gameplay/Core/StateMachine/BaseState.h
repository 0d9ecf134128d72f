#pragma once

#include "game/Gameplay/Core/StateMachine/Interfaces/IState.h"
#include "game/Gameplay/Core/StateMachine/Interfaces/IStateContext.h"

namespace Gameplay::Core::StateMachine {

// A state owned by one character. It never changes the character's current state itself; it
// asks its Context to switch. Its fields live as long as the character, from one activation
// to the next, unless its own Enter resets them.
class BaseState : public IState {
public:
    explicit BaseState(IStateContext& context) : Context(context) {}
    BaseState(const BaseState&) = delete;
    BaseState& operator=(const BaseState&) = delete;

protected:
    IStateContext& Context;  // the owning character, which outlives the state
};

}  // namespace Gameplay::Core::StateMachine
