#pragma once

namespace Gameplay::Core::StateMachine {

// Something advanced once per frame.
class ITickable {
public:
    virtual ~ITickable() = default;

    // deltaTime: the elapsed time of the current frame, in seconds.
    virtual void Tick(float deltaTime) = 0;
};

}  // namespace Gameplay::Core::StateMachine
