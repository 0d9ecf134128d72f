#pragma once

#include "engine/Object/Object.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Core/StateMachine/TickableParamBaseState.h"

namespace Gameplay::Upgrades::Rooms {
class Room;
}

namespace Gameplay::Character {
class GuestCharacter;
}

namespace Gameplay::Character::State {

struct ReceptionData {
    Engine::Ref<Upgrades::Rooms::Room> Room;  // the free room the guest is given
    Engine::Ref<Gameplay::CharactersQueue> CharactersQueue;
    Gameplay::CharactersQueue::Ticket Ticket;  // the guest's place at the front
};

// The check-in at the front of the line, with the line's bar filling. When it is done, in
// this order: the room takes the ticket, the line moves up (the guests behind are told at
// once), the room's reward is paid with the coins sound and the money effect, and the guest
// walks to the room. The payment is the room's reward at that moment.
class ReceptionProcessingState : public Core::StateMachine::TickableParamBaseState<ReceptionData> {
public:
    // `duration` [Units: s].
    ReceptionProcessingState(GuestCharacter& guestCharacter, float duration);

    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;

private:
    Gameplay::ProgressBarController* Bar() const;

    GuestCharacter* _guestCharacter;
    Engine::Ref<Gameplay::ProgressBarController> _bar;  // the line's, kept for the check-in
    float _duration;
    float _time = 0.0f;  // [Units: s]
};

}  // namespace Gameplay::Character::State
