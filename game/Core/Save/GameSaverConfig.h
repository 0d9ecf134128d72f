#pragma once

#include <filesystem>
#include <string>

#include "engine/Core/FieldVisitor.h"
#include "engine/Scene/DataAsset.h"
#include "engine/Tasks/Task.h"

namespace Core::Save {

// Where a save file lives: its name and, per platform, its folder relative to the
// persistent-data folder (empty: directly in it). Set by designers in a data file.
class GameSaverConfig : public Engine::DataAsset {
public:
    std::string fileName;
    std::string editorPath;
    std::string iosPath;
    std::string androidPath;
    std::string standalonePath;

    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The persistent-data folder, this platform's folder field, then fileName. Desktop builds
    // use standalonePath.
    std::filesystem::path GetFullSavePath() const;

    // Starts deleting the file and returns at once; a missing file is no failure.
    void DeleteGameSave();

private:
    Engine::Task<void> DeleteGameSaveAsync();
};

}  // namespace Core::Save
