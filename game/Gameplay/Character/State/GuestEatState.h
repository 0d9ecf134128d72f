#pragma once

#include "engine/Object/Object.h"
#include "game/Gameplay/Core/StateMachine/TickableParamBaseState.h"
#include "game/Gameplay/Upgrades/RestaurantUpgradable.h"

namespace Gameplay {
class ProgressBarController;
}

namespace Gameplay::Character {
class GuestCharacter;
}

namespace Gameplay::Character::State {

// The meal at the restaurant (Data), with the guest's own bar filling; when it is done the
// restaurant's reward at that moment is paid, with the coins sound and the money effect over
// the bar, and the guest decides again.
class GuestEatState : public Core::StateMachine::TickableParamBaseState<
                          Engine::Ref<Upgrades::RestaurantUpgradable>> {
public:
    // `duration` [Units: s]; `progressBarController` may be null.
    GuestEatState(GuestCharacter& character, Gameplay::ProgressBarController* progressBarController,
                  float duration);

    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;

private:
    GuestCharacter* character_;
    Engine::Ref<Gameplay::ProgressBarController> _progressBarController;
    float _duration;
    float _time = 0.0f;  // [Units: s]
};

}  // namespace Gameplay::Character::State
