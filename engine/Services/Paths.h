#pragma once

#include <filesystem>

namespace Engine {

// Where the game keeps what must survive between runs (saves, settings).
// Callable from any thread.
class Paths {
public:
    // The persistent-data folder: the override if one is set, else the user's data folder
    // ($XDG_DATA_HOME if set to an absolute path, else $HOME/.local/share) with a "hotel"
    // subfolder. Creates the folder and its parents if missing; a failure to do so is logged
    // as a warning with the system's message, and the path is returned all the same.
    static std::filesystem::path PersistentDataPath();

    // Overrides the folder (the --data-dir option). An empty path restores the default.
    static void SetPersistentDataPath(const std::filesystem::path& path);

    // The default folder from the environment as it is now, without creating it.
    static std::filesystem::path DefaultPersistentDataPath();
};

}  // namespace Engine
