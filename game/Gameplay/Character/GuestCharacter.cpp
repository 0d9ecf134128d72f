/*
 * Sets up a guest's states and carries out the walks and payments of its visit. Setup drops
 * earlier states, builds the new set and enters the idle state, which keeps the list of steps
 * still to do. DoMove either returns to that state at once or starts a walk, and DoMoveReception
 * joins a line instead. idleState_ is a plain pointer into States, used to read the steps left and
 * to detach the guest when it is destroyed.
 */
#include "game/Gameplay/Character/GuestCharacter.h"

#include <memory>
#include <utility>

#include "engine/Core/Transform.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Car.h"
#include "game/Gameplay/Character/CharacterAnimation.h"
#include "game/Gameplay/Character/State/GuestEatState.h"
#include "game/Gameplay/Character/State/GuestIdleState.h"
#include "game/Gameplay/Character/State/ReceptionProcessingState.h"
#include "game/Gameplay/Character/State/SleepState.h"
#include "game/Gameplay/Character/State/WalkingState.h"
#include "game/Gameplay/Character/State/WalkingStateQueue.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/ProgressBarController.h"
#include "game/Utils/RewardAnimation.h"
#include "game/Utils/SFXGamePlayer.h"

namespace Gameplay::Character {

// The member State of CharacterBehaviourBase hides the namespace inside member functions.
namespace GuestStates = Gameplay::Character::State;

namespace {

constexpr float kCheckInDuration = 2.0f;   // [Units: s]
constexpr float kMealDuration = 3.0f;      // [Units: s]
constexpr float kArrivalTolerance = 0.1f;  // [Units: wu]

}  // namespace

void GuestCharacter::Setup(const std::string& skinName, Gameplay::Hotel* hotel, int32_t tips,
                           Gameplay::Car* car) {
    // Incremented before it is read: with 4 guests counted so far, this one becomes number 5.
    // Setting up the same guest again takes a new number.
    number_ = ++HotelStats::Current().guestsArrived;
    // Has to happen before States.clear(), which destroys the object idleState_ points at.
    if (idleState_ != nullptr) {
        idleState_->StopListening();
    }
    State = nullptr;
    TickableState = nullptr;
    States.clear();

    _hotel = hotel;
    _car = car;
    auto idle = std::make_unique<GuestStates::GuestIdleState>(*this, _requiredSteps, hotel, car);
    idleState_ = idle.get();
    Character::CharacterAnimation* animation = _characterAnimation.Get();
    States.push_back(std::move(idle));
    States.push_back(std::make_unique<GuestStates::WalkingState>(*this, GetTransform(), animation));
    // This walk gets its speed when it is built, whereas DoMove passes the speed with each plan.
    States.push_back(std::make_unique<GuestStates::WalkingStateQueue>(*this, GetTransform(),
                                                                      animation, _movingSpeed));
    States.push_back(
        std::make_unique<GuestStates::ReceptionProcessingState>(*this, kCheckInDuration));
    States.push_back(std::make_unique<GuestStates::SleepState>(*this, hotel, tips));
    States.push_back(std::make_unique<GuestStates::GuestEatState>(
        *this, _progressBarController.Get(), kMealDuration));

    // Comes after the last push_back, because entering the idle state starts the visit at once and
    // may switch straight to one of the other states.
    SwitchState<Core::StateMachine::EntryStateBase>();
    if (animation) {
        animation->UpdateSkin(skinName);
    }
}

// The tolerance avoids planning a walk of almost no length: at a distance of 0.05 the guest
// decides again, at 0.3 it walks.
void GuestCharacter::DoMove(const Engine::Vector3& point) {
    const Engine::Vector3 position = GetTransform().Position();
    if (Engine::Vector3::Distance(position, point) < kArrivalTolerance) {
        SwitchState<Core::StateMachine::EntryStateBase>();
        return;
    }
    SwitchStateWithData<GuestStates::WalkingState>(
        GuestStates::WalkingState::Plan(position, point, _movingSpeed));
}

void GuestCharacter::DoMoveReception(Gameplay::CharactersQueue* queue) {
    SwitchStateWithData<GuestStates::WalkingStateQueue>(
        GuestStates::WalkingStateQueue::DefaultData{queue});
}

// The three services are looked up separately, so a missing sound or effect does not keep the
// money from being added.
void GuestCharacter::Pay(int32_t amount, const Engine::Vector3& effectPosition) {
    // The leading :: is needed because Gameplay has a Core namespace of its own, which would be
    // found first.
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        state->AddMoney(amount);
    }
    if (auto* sfx = Utils::SFXGamePlayer::Instance()) {
        sfx->PlayCoins();
    }
    if (auto* rewards = Utils::RewardAnimation::Instance()) {
        rewards->PlayEffect(effectPosition, amount);
    }
}

Character::CharacterAnimation* GuestCharacter::CharacterAnimation() const {
    return _characterAnimation.Get();
}

Gameplay::ProgressBarController* GuestCharacter::ProgressBarController() const {
    return _progressBarController.Get();
}

Gameplay::Hotel* GuestCharacter::Hotel() const {
    return _hotel.Get();
}

Gameplay::Car* GuestCharacter::Car() const {
    return _car.Get();
}

// Before Setup there is no idle state to ask, so the whole required list counts as remaining.
std::vector<GuestCharacter::Step> GuestCharacter::RemainingSteps() const {
    return idleState_ ? idleState_->RemainingSteps() : _requiredSteps;
}

void GuestCharacter::VisitFields(Engine::FieldVisitor& visitor) {
    CharacterBehaviourBase::VisitFields(visitor);
    visitor("_characterAnimation", _characterAnimation);
    visitor("_movingSpeed", _movingSpeed);
    visitor("_progressBarController", _progressBarController);
    visitor("_requiredSteps", _requiredSteps);
}

// Listening stops before the place in line is given up, so the change this makes to the line no
// longer reaches the departing guest. A guest that was never set up has nothing to undo.
void GuestCharacter::OnDestroy() {
    if (idleState_ != nullptr) {
        idleState_->StopListening();
        idleState_->LeaveLine();
    }
}

}  // namespace Gameplay::Character
