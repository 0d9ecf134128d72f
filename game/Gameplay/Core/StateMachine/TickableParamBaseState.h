#pragma once

#include "game/Gameplay/Core/StateMachine/Interfaces/ITickable.h"
#include "game/Gameplay/Core/StateMachine/ParamBaseState.h"

namespace Gameplay::Core::StateMachine {

// A state entered with data of type T that the character ticks every frame while it is
// current.
template <class T>
class TickableParamBaseState : public ParamBaseState<T>, public ITickable {
public:
    using ParamBaseState<T>::ParamBaseState;
};

}  // namespace Gameplay::Core::StateMachine
