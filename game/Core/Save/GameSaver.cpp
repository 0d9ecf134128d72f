/*
 * Loads, stamps and writes the player's record, and starts the deletes. Each load or save makes
 * its own LocalStorageDataSaver for the path of _config; they still take effect in call order,
 * because the queue behind them belongs to the path and not to the object. A load that yields no
 * usable record falls through to CreateNewSave, which saves through the same SaveData as the game.
 */
#include "game/Core/Save/GameSaver.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/Services/DateTime.h"
#include "engine/Services/WallClock.h"
#include "engine/Tasks/WhenAll.h"

namespace Core::Save {

using State::UserState;

void GameSaver::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_config", _config);
    visitor("_defaultSessionConfig", _defaultSessionConfig);
}

Engine::Task<UserState> GameSaver::LoadDataAsync() {
    LocalStorageDataSaver reader(_config->GetFullSavePath());
    reader.RemoveStaleTemporaries();
    std::optional<UserState> loaded = co_await reader.LoadDataAsync<UserState>();
    if (loaded && loaded->IsVersionEquals() && !reader.HasError()) {
        co_return std::move(*loaded);
    }
    // Must come before CreateNewSave: it blocks until the old file is renamed, otherwise the fresh
    // record's write would replace the file that was to be kept.
    reader.KeepBrokenCopy();
    co_return CreateNewSave();
}

void GameSaver::SaveData(UserState& userState) {
    if (!userState.IsValidToSave()) {
        return;
    }
    SaveLocalData(userState);
}

Engine::Task<void> GameSaver::SaveLocalData(UserState& userState) {
    LocalStorageDataSaver writer(_config->GetFullSavePath());
    // The clock the time away is read from, so that the two agree (a fixed one included).
    userState.SaveTime =
        Engine::WallClock::Now().value_or(Engine::DateTime::Now()).ToRoundTripString();
    co_await writer.SaveDataAsync(userState);
}

UserState GameSaver::CreateNewSave() {
    UserState fresh;
    fresh.Level = 0;
    fresh.Money = 60;
    // Needed before SaveData, which silently skips a record that fails IsValidToSave.
    fresh.ApplyVersion();
    // The write may outlast this local; that works because SaveLocalData serialises the record
    // before its first wait.
    SaveData(fresh);
    return fresh;
}

void GameSaver::ClearSave() {
    _config->DeleteGameSave();
    _defaultSessionConfig->DeleteGameSave();
}

void GameSaver::ClearSessionsSave() {
    ClearSessionsSaveAsync();
}

Engine::Task<void> GameSaver::ClearSessionsSaveAsync() {
    std::vector<Engine::Task<void>> tasks;
    tasks.push_back(DefaultLocalStorage().DeleteAsync());
    co_await Engine::WhenAll(std::move(tasks));
}

LocalStorageDataSaver& GameSaver::DefaultLocalStorage() {
    if (!_defaultLocalStorage) {
        _defaultLocalStorage = std::make_unique<LocalStorageDataSaver>(
            _defaultSessionConfig->GetFullSavePath(), LocalStorageDataSaver::Settings{true});
    }
    return *_defaultLocalStorage;
}

void GameSaver::WaitForPendingWrites() {
    LocalStorageDataSaver::WaitForPendingWrites();
}

}  // namespace Core::Save
