/*
 * Joins the platform's folder and the file name into the save path, and starts deletes through a
 * short-lived LocalStorageDataSaver.
 */
#include "game/Core/Save/GameSaverConfig.h"

#include "engine/Services/Paths.h"
#include "game/Core/Save/LocalStorageDataSaver.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace Core::Save {

void GameSaverConfig::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("fileName", fileName);
    visitor("editorPath", editorPath);
    visitor("iosPath", iosPath);
    visitor("androidPath", androidPath);
    visitor("standalonePath", standalonePath);
}

std::filesystem::path GameSaverConfig::GetFullSavePath() const {
#if defined(__ANDROID__)
    const std::string& folder = androidPath;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    const std::string& folder = iosPath;
#else
    const std::string& folder = standalonePath;
#endif
    std::filesystem::path path = Engine::Paths::PersistentDataPath();
    if (!folder.empty()) {
        // The folder has to be relative, as appending an absolute path discards what stands before
        // it. With a base of /data, folder "saves" and fileName "a.json", the result is
        // /data/saves/a.json.
        path /= folder;
    }
    return path / fileName;
}

void GameSaverConfig::DeleteGameSave() {
    DeleteGameSaveAsync();
}

Engine::Task<void> GameSaverConfig::DeleteGameSaveAsync() {
    LocalStorageDataSaver saver(GetFullSavePath());
    co_await saver.DeleteAsync();
}

}  // namespace Core::Save
