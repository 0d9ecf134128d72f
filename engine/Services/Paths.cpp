/*
 * Works out the folder for persistent data and creates it. An override wins; otherwise the path is
 * built from the environment, or the user database, plus the stored folder name. The override and
 * the name share one mutex, held just long enough to copy or set them, so logging and file system
 * calls run unlocked.
 */
#include "engine/Services/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/Services/Log.h"

namespace Engine {
namespace {

std::mutex& PathMutex() {
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}

std::string& FolderName() {
    static std::string name;
    return name;
}

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    // Services started without an environment still have a home in the user database.
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a return of 0 with found left null, hence both tests. pw_dir
    // points into buffer, so the path has to be made from it before buffer goes out of scope.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

void Paths::SetDataFolderName(const std::string& name) {
    // The name is appended as a single path component; a separator or ".." would let it lead to
    // another folder.
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
        throw std::invalid_argument("Paths: '" + name + "' is not a folder name");
    }
    std::lock_guard lock(PathMutex());
    FolderName() = name;
}

std::filesystem::path Paths::DefaultPersistentDataPath() {
    std::string name;
    {
        std::lock_guard lock(PathMutex());
        name = FolderName();
    }
    if (name.empty()) {
        throw std::logic_error("Paths: the program has set no data folder name");
    }
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / name;
    }
    std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        Log::Warning("No home folder is known; keeping data in the current folder");
        std::error_code error;
        // This overload reports failure with an empty path instead of throwing, and the result is
        // then the relative .local/share/name.
        home = std::filesystem::current_path(error);
    }
    return home / ".local" / "share" / name;
}

void Paths::SetPersistentDataPath(const std::filesystem::path& path) {
    std::lock_guard lock(PathMutex());
    Override() = path;
}

std::filesystem::path Paths::PersistentDataPath() {
    std::filesystem::path path;
    {
        std::lock_guard lock(PathMutex());
        path = Override();
    }
    // Runs after the lock above is released: DefaultPersistentDataPath takes the same mutex, which
    // is not recursive.
    if (path.empty()) {
        path = DefaultPersistentDataPath();
    }
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        Log::Warning("Could not create the data folder " + path.string() + ": " + error.message());
    }
    return path;
}

}  // namespace Engine
