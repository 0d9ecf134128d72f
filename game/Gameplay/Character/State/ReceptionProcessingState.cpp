/*
 * Times a guest's check-in at the desk and settles it in the tick that reaches the duration. Enter
 * restarts the clock and fetches the bar from the line named in Data, Tick fills it, and Exit
 * hides it. With the room still there the guest pays and walks off; without it the guest returns
 * to the entry state.
 */
#include "game/Gameplay/Character/State/ReceptionProcessingState.h"

#include <algorithm>
#include <cstdint>

#include "engine/Core/Transform.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/Core/StateMachine/EntryStateBase.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/ProgressBarController.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"

namespace Gameplay::Character::State {

ReceptionProcessingState::ReceptionProcessingState(GuestCharacter& guestCharacter, float duration)
    : TickableParamBaseState(guestCharacter),
      _guestCharacter(&guestCharacter),
      _duration(duration) {}

void ReceptionProcessingState::Enter() {
    _time = 0.0f;
    _bar = Bar();
    if (Gameplay::ProgressBarController* bar = _bar.Get()) {
        bar->UpdateBar(0.0f);  // it may still show the previous check-in's end
        bar->Show();
    }
}

void ReceptionProcessingState::Exit() {
    if (Gameplay::ProgressBarController* bar = Bar()) {
        bar->Hide();
    }
}

void ReceptionProcessingState::Tick(float deltaTime) {
    _time += deltaTime;
    if (Gameplay::ProgressBarController* bar = _bar.Get()) {
        bar->UpdateBar(std::clamp(_time / _duration, 0.0f, 1.0f));
    }
    if (_time < _duration) {
        return;
    }
    Upgrades::Rooms::Room* room = Data.Room.Get();
    Gameplay::CharactersQueue* queue = Data.CharactersQueue.Get();
    if (room) {
        // Joins before Leave, because Leave raises Updated at once and the waiting guests'
        // handlers should find this room already holding the ticket.
        room->Join(Data.Ticket);
    }
    if (queue) {
        // Runs even when the room is gone, so the finished ticket doesn't keep the front place.
        // Leave matches by ID, so an outdated Index in this copy doesn't matter.
        queue->Leave(Data.Ticket);
    }
    if (!room) {
        // The room is gone with its scene: nothing to pay for and nowhere to go.
        Context.SwitchState<Core::StateMachine::EntryStateBase>();
        return;
    }
    const int32_t amount = room->CalculateReward();
    // Without a line or a reward point, the money effect falls back to the guest's own position.
    const Engine::Transform* rewardPoint = queue ? queue->RewardPoint() : nullptr;
    _guestCharacter->Pay(
        amount, rewardPoint ? rewardPoint->Position() : _guestCharacter->GetTransform().Position());
    HotelStats& stats = HotelStats::Current();
    ++stats.checkIns;
    stats.paidAtReception += amount;
    _guestCharacter->DoMove(room->Point());
}

Gameplay::ProgressBarController* ReceptionProcessingState::Bar() const {
    return Data.CharactersQueue ? Data.CharactersQueue->ProgressBarController() : nullptr;
}

}  // namespace Gameplay::Character::State
