#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {
class World;
}

// The player record's file in the data folder, as the game's saver finds it (the config the
// start-up scene's GameSaver names), for the parts that record or restore a run's start.
namespace RecordFile {

std::filesystem::path Path(Engine::World& world);
// Its text, or nullopt when there is none (a first run).
std::optional<std::string> Read(Engine::World& world);

}  // namespace RecordFile
