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
      _car(car) {}

void GuestIdleState::Enter() {
    if (Gameplay::Character::CharacterAnimation* animation = Character->CharacterAnimation()) {
        animation->PlayIdleAnimation();
    }
    if (_queue.empty()) {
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
    const Gameplay::CharactersQueue::Ticket current = _receptionQueue->GetTicket(_hotelTicket.ID);
    if (!current.IsValid()) {
        _hotelTicket.Dispose();
        return;
    }
    if (current.Index == _hotelTicket.Index) {
        return;
    }
    _hotelTicket = current;
    Character->DoMove(_receptionQueue->GetPositionForIndex(current.Index));
}

void GuestIdleState::OnRoomOpened() {
    if (Ignoring() || _queue.empty() || _queue.front() != Step::Reception || !_hotel) {
        return;
    }
    Room* room = nullptr;
    if (!_hotel->TryGetFreeRoom(room)) {
        return;
    }
    UnsubscribeRoomOpened();
    StartCheckIn(room);
}

void GuestIdleState::StopListening() {
    UnsubscribeQueueUpdate();
    UnsubscribeRoomOpened();
}

void GuestIdleState::LeaveLine() {
    Gameplay::CharactersQueue* queue = _receptionQueue.Get();
    if (queue && !_hotelTicket.ID.empty() && queue->GetTicket(_hotelTicket.ID) == _hotelTicket) {
        queue->Leave(_hotelTicket);
    }
}

void GuestIdleState::SubscribeQueueUpdate() {
    if (updatedSource_ != _receptionQueue) {
        UnsubscribeQueueUpdate();
    }
    updatedSource_ = _receptionQueue;
    updatedIds_.push_back(_receptionQueue->Updated.Add(Character, [this] { OnQueueUpdate(); }));
}

void GuestIdleState::UnsubscribeQueueUpdate() {
    if (Gameplay::CharactersQueue* queue = updatedSource_.Get()) {
        for (const Engine::EventListenerId id : updatedIds_) {
            queue->Updated.Remove(id);
        }
    }
    updatedIds_.clear();
    updatedSource_.Reset();
}

void GuestIdleState::SubscribeRoomOpened() {
    if (roomOpenedSource_ != _hotel) {
        UnsubscribeRoomOpened();
    }
    roomOpenedSource_ = _hotel;
    roomOpenedIds_.push_back(_hotel->RoomOpened.Add(Character, [this] { OnRoomOpened(); }));
}

void GuestIdleState::UnsubscribeRoomOpened() {
    if (Gameplay::Hotel* hotel = roomOpenedSource_.Get()) {
        for (const Engine::EventListenerId id : roomOpenedIds_) {
            hotel->RoomOpened.Remove(id);
        }
    }
    roomOpenedIds_.clear();
    roomOpenedSource_.Reset();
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
    if (!queue.IsTicketValid(_hotelTicket)) {
        SubscribeQueueUpdate();
        _hotelTicket = queue.GetNewTicket(Character);
        Character->DoMove(queue.GetPositionForIndex(_hotelTicket.Index));
        return;
    }
    if (!queue.IsFirst(_hotelTicket) || !_hotel) {
        return;
    }
    UnsubscribeQueueUpdate();
    Room* room = nullptr;
    if (!_hotel->TryGetFreeRoom(room)) {
        SubscribeRoomOpened();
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
    _queue.pop_front();
    Context.SwitchStateWithData<ReceptionProcessingState>(
        ReceptionData{_room, _receptionQueue, _hotelTicket});
}

}  // namespace Gameplay::Character::State
