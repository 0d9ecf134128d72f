#pragma once

#include <memory>

#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Tasks/Task.h"
#include "game/Core/Save/GameSaverConfig.h"
#include "game/Core/Save/LocalStorageDataSaver.h"
#include "game/Core/Singleton/Singleton.h"
#include "game/Core/State/UserState.h"

namespace Core::Save {

// The scene service that reads and writes the player's save file (the file of _config) and
// offers the deletes.
class GameSaver : public Core::Singleton::Singleton<GameSaver> {
public:
    // Format of UserState::SaveTime: round trip, seven fractional digits and the UTC offset.
    static constexpr const char* FMT = "O";

    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The stored record, or a fresh one (already being written) when the file is missing,
    // unusable or of another version. Before it is replaced, an unusable file is kept beside
    // it as "<name>.broken-<time>". Temporaries left by an interrupted write are removed
    // first. The file work is done at the call (the task is complete on return); the fresh
    // record's write runs on. Faults only when _config is not set.
    Engine::Task<State::UserState> LoadDataAsync();

    // Stamps userState.SaveTime (by Engine::WallClock, the machine's clock when it has none)
    // and starts the write; returns at once. A record without a
    // version is ignored.
    void SaveData(State::UserState& userState);
    // The awaitable body of SaveData: userState is stamped and serialised before the first
    // wait, and not touched afterwards.
    Engine::Task<void> SaveLocalData(State::UserState& userState);

    // Version "1.3", Level 0, Money 60, everything else empty; its save is started.
    State::UserState CreateNewSave();

    // Starts deleting the files of _config and _defaultSessionConfig.
    void ClearSave();
    // Starts deleting the file of _defaultSessionConfig; returns at once.
    void ClearSessionsSave();

    // Bound to the file of _defaultSessionConfig, with type names; made on first use.
    LocalStorageDataSaver& DefaultLocalStorage();

    // Blocks until every handed-over write has reached the disk; for shutdown paths that do
    // not destroy the runtime (destroying it finishes them as well).
    static void WaitForPendingWrites();

private:
    Engine::Task<void> ClearSessionsSaveAsync();

    Engine::Ref<GameSaverConfig> _config;
    Engine::Ref<GameSaverConfig> _defaultSessionConfig;
    std::unique_ptr<LocalStorageDataSaver> _defaultLocalStorage;
};

}  // namespace Core::Save
