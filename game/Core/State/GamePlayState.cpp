/*
 * Keeps the live player record in memory and passes it to and from the GameSaver found in the
 * loaded scenes. InitializeAsync replaces the whole record with the loaded one, so changes made
 * before it finishes are lost. The later operations edit single fields through ClampedSum and then
 * raise UserStateChanged. Saving happens when a caller asks for it through SaveState.
 */
#include "game/Core/State/GamePlayState.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Core/Runtime.h"
#include "engine/Services/Log.h"
#include "game/Core/Save/GameSaver.h"

namespace Core::State {
namespace {

// value + change, clamped to 32 bits with a warning naming the field.
int32_t ClampedSum(int32_t value, int64_t change, const char* field) {
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    // Added in 64 bits so the range test sees the true sum: 2147483647 + 1 gives 2147483648, which
    // is kept at 2147483647 instead of overflowing.
    const int64_t sum = int64_t{value} + change;
    if (sum < low || sum > high) {
        const int64_t kept = sum < low ? low : high;
        Engine::Log::Warning(std::string(field) + " " + std::to_string(value) + " + " +
                             std::to_string(change) + " leaves the 32-bit range; kept at " +
                             std::to_string(kept));
        return static_cast<int32_t>(kept);
    }
    return static_cast<int32_t>(sum);
}

}  // namespace

Engine::Task<void> GamePlayState::InitializeAsync() {
    Engine::Runtime::Current().SetTargetFrameRate(120);
    Save::GameSaver* saver = Save::GameSaver::Instance();
    if (!saver) {
        throw std::runtime_error("GamePlayState: no GameSaver in the loaded scenes");
    }
    State::UserState loaded = co_await saver->LoadDataAsync();
    // Stored before DataLoaded is raised, so its handlers already read the loaded record.
    _userState = std::move(loaded);
    DataLoaded.Invoke();
}

void GamePlayState::SaveState() {
    Save::GameSaver* saver = Save::GameSaver::Instance();
    if (!saver) {
        // Logged rather than thrown, unlike in InitializeAsync: the game goes on with its record
        // in memory.
        Engine::Log::Error("GamePlayState: no GameSaver in the loaded scenes; nothing saved");
        return;
    }
    saver->SaveData(_userState);
}

void GamePlayState::AddExp(int32_t count) {
    _userState.Exp = ClampedSum(_userState.Exp, count, "Exp");
    UserStateChanged.Invoke(_userState);
}

void GamePlayState::AddMoney(int32_t count) {
    _userState.Money = ClampedSum(_userState.Money, count, "Money");
    UserStateChanged.Invoke(_userState);
}

bool GamePlayState::RemoveMoney(int32_t amount) {
    // With Money 50, an amount of 80 gives -30 and is refused, while 50 gives 0 and is accepted.
    // The subtraction is in 64 bits, so it cannot overflow.
    if (int64_t{_userState.Money} - amount < 0) {
        return false;
    }
    // Widened before negation, because the negative of the lowest int32_t does not fit in 32 bits.
    _userState.Money = ClampedSum(_userState.Money, -int64_t{amount}, "Money");
    UserStateChanged.Invoke(_userState);
    return true;
}

void GamePlayState::IncreaseLevel() {
    // At the 32-bit maximum the level stays where it is, with a warning, and the event is still
    // raised.
    _userState.Level = ClampedSum(_userState.Level, 1, "Level");
    UserStateChanged.Invoke(_userState);
}

}  // namespace Core::State
