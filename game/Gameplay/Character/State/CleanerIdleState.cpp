/*
 * Gives a cleaner its next job, both by scanning the room list and by reacting to rooms that ask
 * for cleaning. A claim is held in two places, _roomToClean here and Cleaner() on the room, and
 * the two must agree before cleaning starts. Enter and OnRoomCleanRequested both end in
 * ClaimNextRoom, whose walk leads back to Enter, where the agreed claim turns into
 * CleanerExecuteState.
 */
#include "game/Gameplay/Character/State/CleanerIdleState.h"

#include "engine/Core/GameObject.h"
#include "game/Gameplay/Character/CharacterAnimation.h"
#include "game/Gameplay/Character/CleanerCharacter.h"
#include "game/Gameplay/Character/State/CleanerExecuteState.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"

namespace Gameplay::Character::State {

using Upgrades::Rooms::Room;

CleanerIdleState::CleanerIdleState(CleanerCharacter& character,
                                   const std::vector<Engine::Ref<Room>>& rooms)
    : EntryStateBase(character),
      _character(&character),
      _rooms(rooms),
      self_(std::make_shared<CleanerIdleState*>(this)) {
    subscriptions_.reserve(_rooms.size());
    for (const Engine::Ref<Room>& room : _rooms) {
        Engine::EventListenerId id;
        if (room) {
            // Bound to the cleaner, so that a destroyed cleaner is never called.
            id = room->CleanRequested.Add(_character, [self = std::weak_ptr(self_)] {
                if (const std::shared_ptr<CleanerIdleState*> state = self.lock()) {
                    (*state)->OnRoomCleanRequested();
                }
            });
        }
        // An empty room entry still gets a default id, so that subscriptions_[i] belongs to
        // _rooms[i] when the destructor removes them by index.
        subscriptions_.push_back(id);
    }
}

CleanerIdleState::~CleanerIdleState() {
    for (std::size_t i = 0; i < _rooms.size(); ++i) {
        if (Room* room = _rooms[i].Get()) {
            room->CleanRequested.Remove(subscriptions_[i]);
        }
    }
}

void CleanerIdleState::Enter() {
    if (CharacterAnimation* animation = _character->CharacterAnimation()) {
        animation->PlayIdleAnimation();
    }
    // A claim the room no longer confirms falls through to a new search, so a room that now names
    // another cleaner is not cleaned by this one.
    if (_roomToClean && _roomToClean->Cleaner() == _character) {
        Context.SwitchStateWithData<CleanerExecuteState>(_roomToClean);
        return;
    }
    ClaimNextRoom();
}

void CleanerIdleState::OnRoomCleanRequested() {
    if (!_character->IsActiveAndEnabled() || _character->IsBeingDestroyed() || _roomToClean) {
        return;
    }
    ClaimNextRoom();
}

void CleanerIdleState::ReleaseClaim() {
    if (_roomToClean && _roomToClean->Cleaner() == _character) {
        _roomToClean->AttachCleaner(nullptr);
    }
    _roomToClean.Reset();
}

void CleanerIdleState::ClaimNextRoom() {
    _roomToClean.Reset();
    for (const Engine::Ref<Room>& room : _rooms) {
        if (room && !room->HasClean() && room->Cleaner() == nullptr) {
            _roomToClean = room;
            break;
        }
    }
    if (_roomToClean) {
        // The room is marked before the walk starts, so that another cleaner searching during the
        // walk passes over it.
        _roomToClean->AttachCleaner(_character);
        _character->DoMove(_roomToClean->Point());
    }
}

}  // namespace Gameplay::Character::State
