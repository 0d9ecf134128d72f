#pragma once

#include "engine/Object/Object.h"
#include "game/Gameplay/Core/StateMachine/Interfaces/ITickable.h"
#include "game/Gameplay/Core/StateMachine/ParamBaseState.h"

namespace Gameplay {
class ProgressBarController;
}

namespace Gameplay::Upgrades::Rooms {
class Room;
}

namespace Gameplay::Character {
class CleanerCharacter;
}

namespace Gameplay::Character::State {

// The cleaner at work in its claimed room (Data): the nominal duration runs down at
// WorkingSpeedMultiplier ^ WorkingSpeed per second while the bar fills, then the cleaner
// heads home. Leaving the state is what cleans the room, so the room is free again as the walk
// home begins; a room destroyed meanwhile is simply not cleaned.
class CleanerExecuteState
    : public Core::StateMachine::ParamBaseState<Engine::Ref<Upgrades::Rooms::Room>>,
      public Core::StateMachine::ITickable {
public:
    // `duration` [Units: s] at rate 1; `progressBar` may be null.
    CleanerExecuteState(CleanerCharacter& character, float duration,
                        Gameplay::ProgressBarController* progressBar);

    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;

private:
    CleanerCharacter* _character;
    float _duration;
    Engine::Ref<Gameplay::ProgressBarController> _progressBarController;
    float _elapsedTime = 0.0f;  // [Units: s] nominal time still to go
};

}  // namespace Gameplay::Character::State
