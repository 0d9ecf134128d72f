#pragma once

#include <cstdint>

#include "engine/Object/Object.h"
#include "game/Gameplay/Core/StateMachine/Interfaces/ITickable.h"
#include "game/Gameplay/Core/StateMachine/ParamBaseState.h"

namespace Gameplay {
class Hotel;
class ProgressBarController;
}  // namespace Gameplay

namespace Gameplay::Upgrades::Rooms {
class Room;
}

namespace Gameplay::Character {
class GuestCharacter;
}

namespace Gameplay::Character::State {

struct SleepData {
    float Duration = 0.0f;  // [Units: s]
    Engine::Ref<Upgrades::Rooms::Room> Room;
};

// The guest asleep in its room for Data.Duration: its own figure is hidden and the room shows
// the sleeper in the guest's skin, with the room's bar filling. Leaving the state wakes the
// guest and leaves its tips in the room.
class SleepState : public Core::StateMachine::ParamBaseState<SleepData>,
                   public Core::StateMachine::ITickable {
public:
    // `tips` [money] left in the room after each sleep.
    SleepState(GuestCharacter& character, Gameplay::Hotel* hotel, int32_t tips);

    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;

protected:
    GuestCharacter* Character;

private:
    Engine::Ref<Gameplay::Hotel> _hotel;
    Engine::Ref<Gameplay::ProgressBarController> _bar;  // the room's, kept for the sleep
    int32_t _tips;
    float _elapsedTime = 0.0f;  // [Units: s] still to sleep
};

}  // namespace Gameplay::Character::State
