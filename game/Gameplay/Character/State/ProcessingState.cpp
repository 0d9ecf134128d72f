/*
 * Counts Data.Duration down by frame time and returns to the entry state once nothing is left, so
 * a zero duration ends on the first tick.
 */
#include "game/Gameplay/Character/State/ProcessingState.h"

#include "game/Gameplay/Core/StateMachine/EntryStateBase.h"

namespace Gameplay::Character::State {

void ProcessingState::Enter() {
    _elapsedTime = Data.Duration;
}

void ProcessingState::Tick(float deltaTime) {
    _elapsedTime -= deltaTime;
    if (_elapsedTime <= 0.0f) {
        Context.SwitchState<Core::StateMachine::EntryStateBase>();
    }
}

}  // namespace Gameplay::Character::State
