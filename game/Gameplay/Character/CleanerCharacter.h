#pragma once

#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Core/StateMachine/CharacterBehaviourBase.h"

namespace Gameplay {
class Hotel;
class ProgressBarController;
}  // namespace Gameplay

namespace Gameplay::Upgrades::Rooms {
class Room;
}

namespace Gameplay::Character {

class CharacterAnimation;

namespace State {
class CleanerIdleState;
}

// A staff member who cleans the rooms that guests have left: it waits at home, claims the
// first dirty room nobody has claimed, walks there, cleans it, walks home and looks again. Its
// object is active only while its upgradable item has hired it, and its WorkingSpeed is that
// item's level.
//
// Setup builds the states (idle, walking, cleaning) and leaves the cleaner without a current
// state until a room asks for cleaning. A second Setup replaces the states: the earlier idle
// state stops listening to the rooms, and a room the cleaner had claimed is given up (left
// dirty for the next cleaner), so no room waits for a cleaner that no longer comes.
class CleanerCharacter : public Core::StateMachine::CharacterBehaviourBase {
public:
    // Takes the current position as home and builds the states for the hotel's rooms.
    void Setup(Gameplay::Hotel* hotel);
    // Claims a room that is dirty and unclaimed now, as that room's CleanRequested would have
    // (nothing when the cleaner is busy, not hired, or there is none). A set-up ends with it:
    // a room left dirty before it raises no request of its own again.
    void OfferDirtyRooms();
    // Walks to `point` over every walkable area. A path that is not complete is logged as an
    // error, its last field telling whether a route was found at all (a partial one counts),
    // and the walk is made anyway (a walk without a route ends where it starts).
    void DoMove(const Engine::Vector3& point);
    // DoMove to the position taken at Setup.
    void GoToHome();

    Character::CharacterAnimation* CharacterAnimation() const;
    float MovingSpeed() const { return _movingSpeed; }
    // The working level: the cleaner item's level, 0 while not hired.
    float WorkingSpeed() const { return _workingSpeed; }
    void SetWorkingSpeed(float workingSpeed) { _workingSpeed = workingSpeed; }
    // Cleaning runs WorkingSpeedMultiplier ^ WorkingSpeed times as fast as the nominal 8 s.
    float WorkingSpeedMultiplier() const { return _workingSpeedMultiplier; }
    Gameplay::ProgressBarController* ProgressBarController() const;
    Gameplay::Hotel* Hotel() const;

    // The state now current; null before the first switch after Setup.
    const Core::StateMachine::BaseState* CurrentState() const { return State; }
    // The room the cleaner has claimed and not yet handed back, kept until the next decision
    // at home (so it is also set on the walk home); null when none or before Setup.
    Upgrades::Rooms::Room* ClaimedRoom() const;

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    // Drops the states of an earlier Setup without running their Exit: a cleaning cut short
    // does not count as done.
    void DropStates();

    Engine::Ref<Character::CharacterAnimation> _characterAnimation;
    float _movingSpeed = 1.0f;  // [Units: world/s]
    float _workingSpeed = 0.0f;
    float _workingSpeedMultiplier = 1.0f;
    Engine::Ref<Gameplay::ProgressBarController> _progressBarController;
    Engine::Ref<Gameplay::Hotel> _hotel;
    Engine::Vector3 _sartingPoint;
    Gameplay::Character::State::CleanerIdleState* idleState_ = nullptr;  // owned by States
};

}  // namespace Gameplay::Character
