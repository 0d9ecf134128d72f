#pragma once

#include <memory>
#include <vector>

#include "engine/Events/Event.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Core/StateMachine/EntryStateBase.h"

namespace Gameplay::Upgrades::Rooms {
class Room;
}

namespace Gameplay::Character {
class CleanerCharacter;
}

namespace Gameplay::Character::State {

// The cleaner's decision at home: it claims the first room, in the hotel's order, that is
// dirty and has no cleaner, and walks there; back at a room it has claimed it starts cleaning.
//
// It listens to every room's CleanRequested from construction until it is destroyed, whichever
// state is current, and ignores a request while the cleaner is busy (a room is claimed, up to
// the next decision at home) or not in play (inactive, switched off or being destroyed).
class CleanerIdleState : public Core::StateMachine::EntryStateBase {
public:
    // `rooms` in the hotel's order; the cleaner owns this state and outlives it.
    CleanerIdleState(CleanerCharacter& character,
                     const std::vector<Engine::Ref<Upgrades::Rooms::Room>>& rooms);
    // Stops listening to the rooms that still exist.
    ~CleanerIdleState() override;

    void Enter() override;
    void Exit() override {}

    void OnRoomCleanRequested();

    // The claimed room (see CleanerCharacter::ClaimedRoom); null when none.
    Upgrades::Rooms::Room* RoomToClean() const { return _roomToClean.Get(); }
    // Hands the claim back to the room when the room still names this cleaner; for a cleaner
    // whose states are being replaced.
    void ReleaseClaim();

private:
    // Claims the first dirty room without a cleaner and walks there; stays put when none.
    void ClaimNextRoom();

    CleanerCharacter* _character;
    std::vector<Engine::Ref<Upgrades::Rooms::Room>> _rooms;
    Engine::Ref<Upgrades::Rooms::Room> _roomToClean;
    std::vector<Engine::EventListenerId> subscriptions_;  // one per entry of _rooms
    // Lets a raise that took its snapshot of listeners before this state was destroyed skip it.
    std::shared_ptr<CleanerIdleState*> self_;
};

}  // namespace Gameplay::Character::State
