#include "engine/Services/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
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

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    // Services started without an environment still have a home in the user database.
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path Paths::DefaultPersistentDataPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / "hotel";
    }
    std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        Log::Warning("No home folder is known; keeping data in the current folder");
        std::error_code error;
        home = std::filesystem::current_path(error);
    }
    return home / ".local" / "share" / "hotel";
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
