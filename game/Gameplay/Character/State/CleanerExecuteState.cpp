/*
 * Runs one cleaning as a countdown: Enter loads the full duration, Tick wears it down and sends
 * the cleaner home at zero. The room is cleaned and counted in Exit, so a state dropped without
 * its Exit leaves the room dirty.
 */
#include "game/Gameplay/Character/State/CleanerExecuteState.h"

#include <algorithm>
#include <cmath>

#include "game/Gameplay/Character/CleanerCharacter.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/ProgressBarController.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"

namespace Gameplay::Character::State {

CleanerExecuteState::CleanerExecuteState(CleanerCharacter& character, float duration,
                                         Gameplay::ProgressBarController* progressBar)
    : ParamBaseState(character),
      _character(&character),
      _duration(duration),
      _progressBarController(progressBar) {}

void CleanerExecuteState::Enter() {
    // Despite its name, this holds the work left, not the time passed.
    _elapsedTime = _duration;
    if (_progressBarController) {
        // The bar may still show the end of the previous cleaning.
        _progressBarController->UpdateBar(0.0f);
        _progressBarController->Show();
    }
}

void CleanerExecuteState::Exit() {
    if (Data) {
        Data->Clean();
        ++HotelStats::Current().roomsCleaned;
    }
    if (_progressBarController) {
        _progressBarController->Hide();
    }
}

void CleanerExecuteState::Tick(float deltaTime) {
    // A multiplier of 2 at level 3 gives a rate of 8, so a duration of 8 lasts 1 s.
    const float rate = std::pow(_character->WorkingSpeedMultiplier(), _character->WorkingSpeed());
    _elapsedTime -= rate * deltaTime;
    if (Gameplay::ProgressBarController* bar = _progressBarController.Get()) {
        bar->UpdateBar(std::clamp((_duration - _elapsedTime) / _duration, 0.0f, 1.0f));
    }
    if (_elapsedTime <= 0.0f) {
        _character->GoToHome();
    }
}

}  // namespace Gameplay::Character::State
