#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// Where the game keeps what must survive between runs (saves, settings).
// Callable from any thread.
class Paths {
public:
    // The persistent-data folder: the override if one is set, else the user's data folder
    // ($XDG_DATA_HOME if set to an absolute path, else $HOME/.local/share) with the program's
    // subfolder (SetDataFolderName). Creates the folder and its parents if missing; a failure
    // to do so is logged as a warning with the system's message, and the path is returned all
    // the same. Throws std::logic_error when neither an override nor a folder name is set.
    static std::filesystem::path PersistentDataPath();

    // Overrides the folder (the --data-dir option). An empty path restores the default.
    static void SetPersistentDataPath(const std::filesystem::path& path);

    // The name of the program's subfolder of the user's data folder; the program sets it
    // before anything asks for the path; an empty name forgets it. A name with a path
    // separator, "." or ".." is refused with std::invalid_argument.
    static void SetDataFolderName(const std::string& name);

    // The default folder from the environment as it is now, without creating it. Throws
    // std::logic_error when no folder name is set.
    static std::filesystem::path DefaultPersistentDataPath();
};

}  // namespace Engine
