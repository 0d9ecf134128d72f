/*
 * Runs a guest's timed meal. Enter rewinds the clock and shows an empty bar, and Tick fills it
 * until the duration is reached. Tick then pays through the guest, adds to the shared hotel
 * counters and switches to the entry state, which brings on Exit to hide the bar.
 */
#include "game/Gameplay/Character/State/GuestEatState.h"

#include <algorithm>
#include <cstdint>

#include "engine/Core/Transform.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/Core/StateMachine/EntryStateBase.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/ProgressBarController.h"

namespace Gameplay::Character::State {

GuestEatState::GuestEatState(GuestCharacter& character,
                             Gameplay::ProgressBarController* progressBarController, float duration)
    : TickableParamBaseState(character),
      character_(&character),
      _progressBarController(progressBarController),
      _duration(duration) {}

void GuestEatState::Enter() {
    _time = 0.0f;
    if (_progressBarController) {
        _progressBarController->UpdateBar(0.0f);
        _progressBarController->Show();
    }
}

void GuestEatState::Exit() {
    if (_progressBarController) {
        _progressBarController->Hide();
    }
}

void GuestEatState::Tick(float deltaTime) {
    _time += deltaTime;
    if (Gameplay::ProgressBarController* bar = _progressBarController.Get()) {
        // With a duration of 4 s, 3 s gives 0.75; a last frame ending at 4.1 s is clamped to 1.
        bar->UpdateBar(std::clamp(_time / _duration, 0.0f, 1.0f));
    }
    if (_time < _duration) {
        return;
    }
    // A restaurant destroyed during the meal means no payment and no counted meal, but the guest
    // still moves on below.
    if (Upgrades::RestaurantUpgradable* restaurant = Data.Get()) {
        const int32_t amount = restaurant->CalculateReward();
        character_->Pay(amount, _progressBarController
                                    ? _progressBarController->GetTransform().Position()
                                    : character_->GetTransform().Position());
        HotelStats& stats = HotelStats::Current();
        ++stats.meals;
        stats.paidAtRestaurant += amount;
    }
    Context.SwitchState<Core::StateMachine::EntryStateBase>();
}

}  // namespace Gameplay::Character::State
