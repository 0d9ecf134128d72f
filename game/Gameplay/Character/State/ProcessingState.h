#pragma once

#include "game/Gameplay/Core/StateMachine/TickableParamBaseState.h"

namespace Gameplay::Character::State {

struct DurationData {
    DurationData() = default;
    explicit DurationData(float duration) : Duration(duration) {}

    float Duration = 0.0f;  // [Units: s]
};

// A plain timed wait: Data.Duration seconds of frame time, then back to the entry state.
class ProcessingState : public Core::StateMachine::TickableParamBaseState<DurationData> {
public:
    using TickableParamBaseState::TickableParamBaseState;

    void Enter() override;
    void Exit() override {}
    void Tick(float deltaTime) override;

private:
    float _elapsedTime = 0.0f;  // [Units: s] still to wait
};

}  // namespace Gameplay::Character::State
