#pragma once

#include <filesystem>

#include "engine/Core/FieldVisitor.h"
#include "engine/Events/Event.h"
#include "engine/Object/Object.h"
#include "game/Core/Save/GameSaverConfig.h"
#include "game/Core/Settings/PlayerSettings.h"
#include "game/Core/Singleton/Singleton.h"

namespace Core::Settings {

// The scene service that keeps the player's settings: read from kFileName beside the save
// file (the folder of _config's save path) when the service wakes, written at once on every
// change through the save store (atomically, like the record). A missing or unusable file
// gives the defaults and says so once in the log; an unusable one stays until the first
// change replaces it. The frame-rate cap follows the battery saver at once. Main thread only.
class SettingsService : public Core::Singleton::Singleton<SettingsService> {
public:
    static constexpr const char* kFileName = "settings.json";
    // [frames per s] The cap of drawing, and the battery saver's.
    static constexpr int kFrameRate = 120;
    static constexpr int kBatterySaverFrameRate = 60;

    // Raised after every change, with the settings already stored and applied.
    Engine::Event<> Changed;

    const PlayerSettings& Current() const { return _settings; }
    // Stores, applies and writes `settings`, then raises Changed; nothing for the same
    // settings.
    void Set(const PlayerSettings& settings);
    // The settings file: kFileName in the save file's folder.
    std::filesystem::path FilePath() const;

    // Of Instance(), or the defaults without one.
    static PlayerSettings Get();
    // The frame-rate cap the settings ask for.
    static int FrameRate();

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    // Reads the file and applies what it holds.
    void Awake() override;

private:
    void Load();
    void Apply() const;

    Engine::Ref<Core::Save::GameSaverConfig> _config;
    PlayerSettings _settings;
};

}  // namespace Core::Settings
