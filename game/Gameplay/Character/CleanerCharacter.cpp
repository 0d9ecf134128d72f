/*
 * Builds a cleaner's idle, walking and cleaning states and carries out the walks they lead to.
 * Setup has to come first, as it records the home position and fills States; until then there is
 * no room to offer or claim. The idle state holds the claim on a room, DoMove switches to the
 * walking state, and the cleaning state ends by calling GoToHome. idleState_ points into States,
 * so the two are replaced together.
 */
#include "game/Gameplay/Character/CleanerCharacter.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/Transform.h"
#include "engine/Navigation/NavPath.h"
#include "engine/Services/Log.h"
#include "game/Gameplay/Character/CharacterAnimation.h"
#include "game/Gameplay/Character/State/CleanerExecuteState.h"
#include "game/Gameplay/Character/State/CleanerIdleState.h"
#include "game/Gameplay/Character/State/WalkingState.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/ProgressBarController.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"

namespace Gameplay::Character {

// The member State of CharacterBehaviourBase hides the namespace inside member functions.
namespace CharacterStates = Gameplay::Character::State;

namespace {

constexpr float kCleaningDuration = 8.0f;  // [Units: s] at working rate 1

const char* StatusName(Engine::NavPathStatus status) {
    switch (status) {
        case Engine::NavPathStatus::Complete:
            return "Complete";
        case Engine::NavPathStatus::Partial:
            return "Partial";
        // Shares the final return with any value outside the enum, so every path yields a name.
        case Engine::NavPathStatus::Invalid:
            break;
    }
    return "Invalid";
}

const char* Word(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void CleanerCharacter::Setup(Gameplay::Hotel* hotel) {
    // Goes first, because it still needs the old states to hide the bar and release the claim.
    DropStates();
    _hotel = hotel;
    _sartingPoint = GetTransform().Position();
    // Static, so the empty list stays valid after Setup returns, however the idle state refers to
    // it.
    static const std::vector<Engine::Ref<Upgrades::Rooms::Room>> noRooms;
    auto idle = std::make_unique<CharacterStates::CleanerIdleState>(
        *this, hotel ? hotel->Rooms() : noRooms);
    // Taken before the move; the state object keeps its address when its owner goes into States.
    idleState_ = idle.get();
    States.push_back(std::move(idle));
    States.push_back(std::make_unique<CharacterStates::WalkingState>(*this, GetTransform(),
                                                                     _characterAnimation.Get()));
    States.push_back(std::make_unique<CharacterStates::CleanerExecuteState>(
        *this, kCleaningDuration, _progressBarController.Get()));
}

void CleanerCharacter::OfferDirtyRooms() {
    if (idleState_ != nullptr) {
        idleState_->OnRoomCleanRequested();
    }
}

// The route is planned from the current position before the switch, and the path is filled in just
// for the check below. A partial route is logged with "succes: True", an invalid one with "succes:
// False", and both still start the walk.
void CleanerCharacter::DoMove(const Engine::Vector3& point) {
    Engine::NavPath path;
    CharacterStates::WalkingState::DefaultData walk =
        CharacterStates::WalkingState::Plan(GetTransform().Position(), point, _movingSpeed, &path);
    if (path.Status() != Engine::NavPathStatus::Complete || !path.Success()) {
        // The calculation succeeded when it found a route, even one that stops short.
        const bool calculated = path.Status() != Engine::NavPathStatus::Invalid;
        Engine::Log::Error(std::string("Incomplete Path status: ") + StatusName(path.Status()) +
                           " corners:" + Word(!path.Corners().empty()) +
                           " succes: " + Word(calculated));
    }
    SwitchStateWithData<CharacterStates::WalkingState>(std::move(walk));
}

void CleanerCharacter::GoToHome() {
    DoMove(_sartingPoint);
}

Character::CharacterAnimation* CleanerCharacter::CharacterAnimation() const {
    return _characterAnimation.Get();
}

Gameplay::ProgressBarController* CleanerCharacter::ProgressBarController() const {
    return _progressBarController.Get();
}

Gameplay::Hotel* CleanerCharacter::Hotel() const {
    return _hotel.Get();
}

Upgrades::Rooms::Room* CleanerCharacter::ClaimedRoom() const {
    return idleState_ ? idleState_->RoomToClean() : nullptr;
}

void CleanerCharacter::VisitFields(Engine::FieldVisitor& visitor) {
    CharacterBehaviourBase::VisitFields(visitor);
    visitor("_characterAnimation", _characterAnimation);
    visitor("_movingSpeed", _movingSpeed);
    visitor("_workingSpeedMultiplier", _workingSpeedMultiplier);
    visitor("_progressBarController", _progressBarController);
}

void CleanerCharacter::DropStates() {
    if (States.empty()) {
        return;
    }
    // Exit would have hidden the bar, but it is not run here, so a cleaning cut short hides it by
    // hand.
    if (dynamic_cast<CharacterStates::CleanerExecuteState*>(State) != nullptr &&
        _progressBarController) {
        _progressBarController->Hide();
    }
    if (idleState_ != nullptr) {
        idleState_->ReleaseClaim();
    }
    // The raw pointers are cleared before States destroys the objects they point at, so none is
    // left dangling.
    State = nullptr;
    TickableState = nullptr;
    idleState_ = nullptr;
    States.clear();  // the old idle state stops listening to the rooms
}

}  // namespace Gameplay::Character
