#pragma once

#include <cstdint>

#include "engine/Events/Event.h"
#include "engine/Tasks/Task.h"
#include "game/Core/Singleton/Singleton.h"
#include "game/Core/State/UserState.h"

namespace Core::State {

// The scene service that owns the live player record. Money and experience change only
// through its operations, each of which raises UserStateChanged before it returns. It never
// saves by itself. Main thread only.
class GamePlayState : public Core::Singleton::Singleton<GamePlayState> {
public:
    // Raised once the loaded record has been stored.
    Engine::Event<> DataLoaded;
    // Raised with the live record after every change made here.
    Engine::Event<State::UserState&> UserStateChanged;

    State::UserState& UserState() { return _userState; }
    void SetUserState(State::UserState userState) { _userState = std::move(userState); }

    // Caps the frame rate at 120, loads the record through GameSaver::Instance() (a fresh one
    // when there is none usable), stores it and raises DataLoaded. Faults when no GameSaver is
    // loaded.
    Engine::Task<void> InitializeAsync();

    // Hands the live record to GameSaver::Instance()->SaveData; returns at once.
    void SaveState();

    // Money and Exp are 32-bit: a change that would leave that range is clamped to its limit
    // with a warning. Each raises UserStateChanged, also for 0.
    void AddExp(int32_t count);
    void AddMoney(int32_t count);
    // Takes amount when Money - amount is not negative (then raises the event); else false,
    // nothing changed, nothing raised.
    bool RemoveMoney(int32_t amount);
    void IncreaseLevel();

private:
    State::UserState _userState;
};

}  // namespace Core::State
