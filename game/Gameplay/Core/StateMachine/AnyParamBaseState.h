#pragma once

#include "game/Gameplay/Core/StateMachine/BaseState.h"

namespace Gameplay::Core::StateMachine {

// What every ParamBaseState<T> is, whatever its data type: the owner refuses to switch to
// such a state without handing it data.
class AnyParamBaseState : public BaseState {
public:
    using BaseState::BaseState;
};

}  // namespace Gameplay::Core::StateMachine
