/*
 * Finds the player record through the save config among the world's assets and reads its text; a
 * config that does not load is an exception, a missing file is not.
 */
#include "app/Replay/RecordFile.h"

#include <stdexcept>

#include "engine/Scene/AssetStore.h"
#include "engine/Services/TextFile.h"
#include "engine/World/World.h"
#include "game/Core/Save/GameSaverConfig.h"

namespace RecordFile {

std::filesystem::path Path(Engine::World& world) {
    const auto* config =
        world.Assets().Data<Core::Save::GameSaverConfig>("data/GameSaverConfig.json");
    if (!config) {
        throw std::runtime_error("data/GameSaverConfig.json does not load: no player record");
    }
    return config->GetFullSavePath();
}

std::optional<std::string> Read(Engine::World& world) {
    const std::filesystem::path path = Path(world);
    std::error_code error;
    // With the error code passed, a failed look-up does not throw and counts as no file.
    if (!std::filesystem::exists(path, error)) {
        return std::nullopt;
    }
    return Engine::TextFile::Read(path);
}

}  // namespace RecordFile
