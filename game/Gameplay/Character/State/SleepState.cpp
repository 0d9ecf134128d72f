/*
 * Keeps a guest asleep in a room while a countdown runs. Enter swaps the guest's figure for the
 * room's sleeper and shows the room's bar, Tick fills that bar and asks for the entry state at
 * zero, and Exit undoes the swap and leaves the tips.
 */
#include "game/Gameplay/Character/State/SleepState.h"

#include <algorithm>
#include <string>

#include "game/Gameplay/Character/CharacterAnimation.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/Core/StateMachine/EntryStateBase.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/ProgressBarController.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"

namespace Gameplay::Character::State {

SleepState::SleepState(GuestCharacter& character, Gameplay::Hotel* hotel, int32_t tips)
    : ParamBaseState(character), Character(&character), _hotel(hotel), _tips(tips) {}

void SleepState::Enter() {
    _elapsedTime = Data.Duration;
    Gameplay::Character::CharacterAnimation* animation = Character->CharacterAnimation();
    const std::string skinName = animation ? animation->GetSkinName() : std::string();
    if (animation) {
        animation->Hide();
    }
    if (Upgrades::Rooms::Room* room = Data.Room.Get()) {
        room->ShowSleeper(skinName);
        _bar = room->ProgressBarController();
        if (Gameplay::ProgressBarController* bar = _bar.Get()) {
            bar->UpdateBar(0.0f);
            bar->Show();
        }
    }
}

void SleepState::Exit() {
    // Comes before the room check, so the guest becomes visible again even if its room was
    // destroyed during the sleep.
    if (Gameplay::Character::CharacterAnimation* animation = Character->CharacterAnimation()) {
        animation->Show();
    }
    Upgrades::Rooms::Room* room = Data.Room.Get();
    if (!room) {
        return;
    }
    room->HideSleeper();
    if (Gameplay::ProgressBarController* bar = room->ProgressBarController()) {
        bar->Hide();
    }
    // Tips belong to Exit, so a sleep cut short by another switch leaves the full amount too.
    room->AddTips(_tips);
    HotelStats::Current().tipsLeft += _tips;
}

void SleepState::Tick(float deltaTime) {
    _elapsedTime -= deltaTime;
    if (Gameplay::ProgressBarController* bar = _bar.Get()) {
        const float duration = Data.Duration;
        // The clock holds the time left: with 8 s in all and 6 s to go, (8 - 6) / 8 fills 0.25. A
        // duration of 0 shows a full bar instead of dividing by zero.
        bar->UpdateBar(
            duration > 0.0f ? std::clamp((duration - _elapsedTime) / duration, 0.0f, 1.0f) : 1.0f);
    }
    if (_elapsedTime <= 0.0f) {
        Context.SwitchState<Core::StateMachine::EntryStateBase>();
    }
}

}  // namespace Gameplay::Character::State
