/*
 * Drives a walk whose goal can move while the character is under way. Enter plans the first path,
 * and Tick then polls the queue, plans again when the free slot has changed and advances the mover
 * until its progress reaches 1, which requests the entry state. The mover keeps a pointer to
 * points_, so a plan refills that vector and then resets the mover.
 */
#include "game/Gameplay/Character/State/WalkingStateQueue.h"

#include "game/Gameplay/Character/State/WalkingState.h"
#include "game/Gameplay/Core/StateMachine/EntryStateBase.h"

namespace Gameplay::Character::State {

namespace {

constexpr float kPathUpdateInterval = 0.02f;  // [Units: s]

}  // namespace

WalkingStateQueue::WalkingStateQueue(Core::StateMachine::IStateContext& context,
                                     Engine::Transform& target,
                                     CharacterAnimation* characterAnimation, float movingSpeed)
    : TickableParamBaseState(context),
      _target(&target),
      _characterAnimation(characterAnimation),
      _movingSpeed(movingSpeed),
      _mover(target, points_, 0.0f) {}

void WalkingStateQueue::UpdatePath() {
    slot_ = Data.CharactersQueue->GetNextFreeSlot();
    WalkingState::DefaultData walk = WalkingState::Plan(_target->Position(), slot_, _movingSpeed);
    points_ = std::move(walk.Points);
    duration_ = walk.Duration;
    _mover.Reset(points_, duration_);
}

void WalkingStateQueue::Enter() {
    if (_characterAnimation) {
        _characterAnimation->PlayWalkAnimation();
    }
    UpdatePath();
}

void WalkingStateQueue::Exit() {}

void WalkingStateQueue::Tick(float deltaTime) {
    // The tick that crosses the interval just adds its time; the check comes on the next one. With
    // 0.016 s frames the timer reads 0.016, then 0.032, and the third tick checks.
    if (_pathUpdateTime < kPathUpdateInterval) {
        _pathUpdateTime += deltaTime;
    } else {
        if (Data.CharactersQueue->GetNextFreeSlot() != slot_) {
            UpdatePath();
        }
        _pathUpdateTime = 0.0f;
    }
    WalkingState::CheckDirection(deltaTime, *_target, _characterAnimation, _lastPosition,
                                 _directionCheckTime);
    if (WalkingState::EndStuckWalk(Context, *_target, points_, duration_)) {
        // A switch is synchronous, so this state may already have been left; going on could move
        // the character or request a second switch.
        return;
    }
    if (_mover.ManualUpdate(deltaTime) >= 1.0f) {
        Context.SwitchState<Core::StateMachine::EntryStateBase>();
    }
}

}  // namespace Gameplay::Character::State
