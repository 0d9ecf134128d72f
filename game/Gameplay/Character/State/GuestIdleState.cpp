/*
 * Steers a guest through its visit by working off _queue, one decision per Enter. Reception and
 * Restaurant steps need several passes: Enter starts a walk, the walk's end brings the guest back
 * to Enter, and the fields filled so far (_receptionQueue, _hotelTicket, _room, _restaurant) tell
 * it how far the step has got. Between passes the line's Updated and the hotel's RoomOpened can
 * also move the guest on. _room is filled at check-in and kept until DisposeRoom, while
 * _restaurant stays set after the meal so that the end of the visit is recognised.
 */
#include "game/Gameplay/Character/State/GuestIdleState.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "game/Gameplay/Car.h"
#include "game/Gameplay/Character/CharacterAnimation.h"
#include "game/Gameplay/Character/State/GuestEatState.h"
#include "game/Gameplay/Character/State/ReceptionProcessingState.h"
#include "game/Gameplay/Character/State/SleepState.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/CarUpgradableItem.h"
#include "game/Gameplay/Upgrades/RestaurantUpgradable.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"

namespace Gameplay::Character::State {

using Core::StateMachine::EntryStateBase;
using Upgrades::Rooms::Room;

namespace {

constexpr float kSleepDuration = 5.0f;  // [Units: s]

}  // namespace

GuestIdleState::GuestIdleState(GuestCharacter& character, const std::vector<Step>& steps,
                               Gameplay::Hotel* hotel, Gameplay::Car* car)
    : EntryStateBase(character),
      Character(&character),
      _steps(steps),
      _queue(steps.begin(), steps.end()),
      _hotel(hotel),
      _car(car),
      queueUpdated_{&Gameplay::CharactersQueue::Updated, &GuestIdleState::OnQueueUpdate, {}, {}},
      roomOpened_{&Gameplay::Hotel::RoomOpened, &GuestIdleState::OnRoomOpened, {}, {}} {}

void GuestIdleState::Enter() {
    if (Gameplay::Character::CharacterAnimation* animation = Character->CharacterAnimation()) {
        animation->PlayIdleAnimation();
    }
    if (_queue.empty()) {
        // The end of the visit takes two passes: the first, still holding a room or a restaurant,
        // clears both and heads for the car; the next finds neither and gets in.
        if (_room || _restaurant) {
            DisposeRoom();
            _restaurant.Reset();
            GoBackToCar();
        } else if (Gameplay::Car* car = _car.Get()) {
            car->EnterCar(Character);
        }
        return;
    }
    switch (_queue.front()) {
        case Step::Restaurant:
            DecideRestaurant();
            return;
        case Step::Sleep:
            if (_room) {
                _queue.pop_front();
                Context.SwitchStateWithData<SleepState>(SleepData{kSleepDuration, _room});
            }
            return;
        case Step::Reception:
            DecideReception();
            return;
        case Step::None:
            return;
    }
}

void GuestIdleState::DisposeRoom() {
    if (Room* room = _room.Get()) {
        // The room is left with the ticket it was joined with, so the ticket may be disposed of
        // only afterwards.
        room->Leave(_hotelTicket);
        _room.Reset();
    }
    _receptionQueue.Reset();
    _hotelTicket.Dispose();
}

void GuestIdleState::OnQueueUpdate() {
    if (Ignoring() || !_receptionQueue) {
        return;
    }
    // Every guest in the line hears every change: only one whose own place moved acts.
    const Gameplay::CharactersQueue::Ticket* current = _receptionQueue->FindTicket(_hotelTicket.ID);
    // A ticket the line no longer knows is dropped, so that the next pass through DecideReception
    // takes a new one.
    if (!current || !current->IsValid()) {
        _hotelTicket.Dispose();
        return;
    }
    if (current->Index == _hotelTicket.Index) {
        return;
    }
    // A guest going from index 2 to 1 stores the new ticket and walks up one place; the stored
    // copy is what the next change is compared with.
    _hotelTicket = *current;
    Character->DoMove(_receptionQueue->GetPositionForIndex(_hotelTicket.Index));
}

void GuestIdleState::OnRoomOpened() {
    if (Ignoring() || _queue.empty() || _queue.front() != Step::Reception || !_hotel) {
        return;
    }
    Room* room = nullptr;
    if (!_hotel->TryGetFreeRoom(room)) {
        return;
    }
    Forget(roomOpened_);
    StartCheckIn(room);
}

void GuestIdleState::StopListening() {
    Forget(queueUpdated_);
    Forget(roomOpened_);
}

void GuestIdleState::LeaveLine() {
    Gameplay::CharactersQueue* queue = _receptionQueue.Get();
    // Check-in leaves the line with its own copy of the ticket, so _hotelTicket may be out of date
    // here; comparing it with the line's entry avoids leaving twice.
    if (queue && !_hotelTicket.ID.empty() && queue->GetTicket(_hotelTicket.ID) == _hotelTicket) {
        queue->Leave(_hotelTicket);
    }
}

template <class Source>
void GuestIdleState::Listen(Listening<Source>& listening, const Engine::Ref<Source>& source) {
    if (listening.source != source) {
        Forget(listening);
    }
    listening.source = source;
    // The handler holds a plain pointer to this state, so StopListening has to come before the
    // state is replaced while its guest lives on.
    listening.ids.push_back(
        ((*source).*listening.event).Add(Character, [this, handler = listening.handler] {
            (this->*handler)();
        }));
}

template <class Source>
void GuestIdleState::Forget(Listening<Source>& listening) {
    if (Source* source = listening.source.Get()) {
        for (const Engine::EventListenerId id : listening.ids) {
            (source->*listening.event).Remove(id);
        }
    }
    listening.ids.clear();
    listening.source.Reset();
}

void GuestIdleState::DecideReception() {
    if (!_receptionQueue) {
        Gameplay::CharactersQueue* queue = _hotel ? _hotel->ReceptionQueue() : nullptr;
        if (queue == nullptr) {
            return;
        }
        _receptionQueue = queue;
        Character->DoMoveReception(queue);
        return;
    }
    Gameplay::CharactersQueue& queue = *_receptionQueue;
    // Second pass, at the line but without a valid ticket. Listening starts before the ticket is
    // taken, so that no later change of place is missed.
    if (!queue.IsTicketValid(_hotelTicket)) {
        Listen(queueUpdated_, _receptionQueue);
        _hotelTicket = queue.GetNewTicket(Character);
        Character->DoMove(queue.GetPositionForIndex(_hotelTicket.Index));
        return;
    }
    if (!queue.IsFirst(_hotelTicket) || !_hotel) {
        return;
    }
    // Updated must be dropped before check-in: the guest's own departure from the line would
    // otherwise make OnQueueUpdate dispose of the ticket that DisposeRoom still needs.
    Forget(queueUpdated_);
    Room* room = nullptr;
    if (!_hotel->TryGetFreeRoom(room)) {
        Listen(roomOpened_, _hotel);
        return;
    }
    StartCheckIn(room);
}

void GuestIdleState::DecideRestaurant() {
    Upgrades::RestaurantUpgradable* restaurant = _hotel ? _hotel->Restaurant() : nullptr;
    if (restaurant == nullptr || restaurant->Locked()) {
        _queue.pop_front();
        Context.SwitchState<EntryStateBase>();
        return;
    }
    if (!_restaurant) {
        DisposeRoom();
        _restaurant = restaurant;
        Character->DoMove(restaurant->Point());
        return;
    }
    _queue.pop_front();
    Context.SwitchStateWithData<GuestEatState>(_restaurant);
}

void GuestIdleState::GoBackToCar() {
    Gameplay::Car* car = _car.Get();
    if (car == nullptr) {
        return;
    }
    const Upgrades::CarUpgradableItem* item = car->Item();
    if (item && !item->SpawnPoints().empty() && item->SpawnPoints().front()) {
        Character->DoMove(item->SpawnPoints().front()->GetTransform().Position());
    } else {
        Context.SwitchState<EntryStateBase>();
    }
}

void GuestIdleState::StartCheckIn(Room* room) {
    _room = room;
    // Removed before the switch, so that the decision after check-in starts at the step that
    // follows Reception.
    _queue.pop_front();
    Context.SwitchStateWithData<ReceptionProcessingState>(
        ReceptionData{_room, _receptionQueue, _hotelTicket});
}

}  // namespace Gameplay::Character::State
