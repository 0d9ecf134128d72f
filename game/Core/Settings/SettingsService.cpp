/*
 * Holds the current settings in memory and carries each change to the frame-rate cap, the file and
 * the listeners. Awake loads before it applies, so the cap is set even when no file was usable.
 * Set is the path for later changes, while the static getters go through Instance() and also work
 * without a service.
 */
#include "game/Core/Settings/SettingsService.h"

#include <optional>

#include "engine/Core/Runtime.h"
#include "engine/Services/Log.h"
#include "game/Core/Save/LocalStorageDataSaver.h"

namespace Core::Settings {

void SettingsService::VisitFields(Engine::FieldVisitor& visitor) {
    Singleton::VisitFields(visitor);
    visitor("_config", _config);
}

std::filesystem::path SettingsService::FilePath() const {
    // With a save path of "/data/save.json" this gives "/data/settings.json". Without a config the
    // parent path is empty, leaving the bare file name, relative to the working directory.
    const std::filesystem::path save =
        _config ? _config->GetFullSavePath() : std::filesystem::path(kFileName);
    return save.parent_path() / kFileName;
}

void SettingsService::Awake() {
    Load();
    Apply();
}

void SettingsService::Load() {
    const std::filesystem::path path = FilePath();
    std::error_code error;
    // The error_code overload does not throw; a check that fails counts as a missing file.
    if (!std::filesystem::exists(path, error)) {
        Engine::Log::Info("settings: no " + path.string() + " yet; the defaults are used");
        return;
    }
    Core::Save::LocalStorageDataSaver reader(path);
    // The save store reads at the call: the task is complete on return.
    const Engine::Task<std::optional<PlayerSettings>> read = reader.LoadDataAsync<PlayerSettings>();
    const std::optional<PlayerSettings> loaded = read.Result();
    if (loaded && !reader.HasError()) {
        _settings = *loaded;
        return;
    }
    // The store has logged what is wrong with a malformed file; an empty one it takes quietly.
    Engine::Log::Warning("settings: " + path.string() + " cannot be used; the defaults are used");
}

void SettingsService::Set(const PlayerSettings& settings) {
    // Stopping here also keeps a Changed listener that sets the same values again from recursing.
    if (settings == _settings) {
        return;
    }
    _settings = settings;
    Apply();
    Core::Save::LocalStorageDataSaver writer(FilePath());
    // The text is made during this call and the queued write outlives `writer`, so dropping both
    // the task and the local is fine. Changed is raised without waiting for the file.
    writer.SaveDataAsync(_settings);
    Changed.Invoke();
}

void SettingsService::Apply() const {
    if (Engine::Runtime::HasCurrent()) {
        Engine::Runtime::Current().SetTargetFrameRate(
            _settings.BatterySaver ? kBatterySaverFrameRate : kFrameRate);
    }
}

PlayerSettings SettingsService::Get() {
    const SettingsService* service = Instance();
    return service ? service->Current() : PlayerSettings{};
}

int SettingsService::FrameRate() {
    return Get().BatterySaver ? kBatterySaverFrameRate : kFrameRate;
}

}  // namespace Core::Settings
