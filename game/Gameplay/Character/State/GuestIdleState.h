#pragma once

#include <deque>
#include <vector>

#include "engine/Events/Event.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Core/StateMachine/EntryStateBase.h"

namespace Gameplay {
class Car;
class Hotel;
}  // namespace Gameplay

namespace Gameplay::Upgrades {
class RestaurantUpgradable;
namespace Rooms {
class Room;
}
}  // namespace Gameplay::Upgrades

namespace Gameplay::Character::State {

// The guest's decision: on set-up and after every walk or activity it looks at the next step
// of the visit and starts what that step needs (walk to the line, take a ticket, wait for a
// place or a room, check in, sleep, go and eat, go back to the car). A step is removed once
// the activity it names begins.
//
// It listens to the line's Updated from taking a ticket until the guest reaches the front,
// and to the hotel's RoomOpened only while the guest waits at the front for a room; either
// handler may switch the guest's state, also during a walk. A guest that is being destroyed
// ignores both, and StopListening removes them for good. A removed guest leaves the line
// (LeaveLine): its ticket would otherwise hold the front for ever.
//
// Without a car to return to, a guest with nothing left to do stays where it stands; with a
// car whose place has no spawn point it gets in where it stands. Without a hotel (or its
// line) a Reception step leaves the guest idle, and a Restaurant step is skipped.
class GuestIdleState : public Core::StateMachine::EntryStateBase {
public:
    using Step = GuestCharacter::Step;

    // `steps` in visit order; `hotel` and `car` may be null (see above).
    GuestIdleState(GuestCharacter& character, const std::vector<Step>& steps,
                   Gameplay::Hotel* hotel, Gameplay::Car* car);

    void Enter() override;
    void Exit() override {}

    // Lets the room go (it turns dirty) when one is held, and forgets the line and the ticket.
    void DisposeRoom();
    void OnQueueUpdate();
    void OnRoomOpened();

    // The steps not done yet, next first.
    std::vector<Step> RemainingSteps() const { return {_queue.begin(), _queue.end()}; }
    // Removes both handlers wherever they are registered.
    void StopListening();
    // Gives up the guest's place in the line, if it still has one, so that the guests behind
    // it move up; for a guest that is being removed.
    void LeaveLine();

protected:
    GuestCharacter* Character;

private:
    // One handler on one source's event: where it is registered, and its registrations there
    // (one per Listen). They are bound to the guest, so they die with it even without Forget.
    template <class Source>
    struct Listening {
        Engine::Event<> Source::*event;
        void (GuestIdleState::*handler)();
        Engine::Ref<Source> source;
        std::vector<Engine::EventListenerId> ids;
    };
    // Registers the handler once more on `source`, first forgetting an earlier source.
    template <class Source>
    void Listen(Listening<Source>& listening, const Engine::Ref<Source>& source);
    // Removes every registration of the handler, wherever it is.
    template <class Source>
    static void Forget(Listening<Source>& listening);

    bool Ignoring() const { return Character->IsBeingDestroyed(); }
    void DecideReception();
    void DecideRestaurant();
    void GoBackToCar();
    void StartCheckIn(Upgrades::Rooms::Room* room);

    std::vector<Step> _steps;
    std::deque<Step> _queue;
    Engine::Ref<Gameplay::Hotel> _hotel;
    Engine::Ref<Gameplay::Car> _car;
    Engine::Ref<Gameplay::CharactersQueue> _receptionQueue;
    Gameplay::CharactersQueue::Ticket _hotelTicket;
    Engine::Ref<Upgrades::Rooms::Room> _room;
    Engine::Ref<Upgrades::RestaurantUpgradable> _restaurant;

    Listening<Gameplay::CharactersQueue> queueUpdated_;
    Listening<Gameplay::Hotel> roomOpened_;
};

}  // namespace Gameplay::Character::State
