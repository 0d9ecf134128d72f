#pragma once

#include <utility>

#include "game/Gameplay/Core/StateMachine/AnyParamBaseState.h"

namespace Gameplay::Core::StateMachine {

// A state that is entered with data of type T, handed over by SwitchStateWithData. A record
// is copied in; a reference (a pointer or an Engine::Ref) names a scene object the state does
// not own.
template <class T>
class ParamBaseState : public AnyParamBaseState {
public:
    using AnyParamBaseState::AnyParamBaseState;

    // Stores `data` in Data; called by the switch, before Enter.
    void PutData(T data) { Data = std::move(data); }

protected:
    T Data{};
};

}  // namespace Gameplay::Core::StateMachine
