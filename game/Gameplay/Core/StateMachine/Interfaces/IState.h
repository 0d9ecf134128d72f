#pragma once

namespace Gameplay::Core::StateMachine {

// One state of a character's state machine. Only the owner calls these, during a switch.
class IState {
public:
    virtual ~IState() = default;

    // The state has just become current.
    virtual void Enter() = 0;
    // The state stops being current; the next state is entered after this returns.
    virtual void Exit() = 0;
};

}  // namespace Gameplay::Core::StateMachine
