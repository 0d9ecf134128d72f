#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Whole-file reads and writes of text kept as the bytes it is (no line-ending or encoding
// changes). On failure each returns nullopt or false and, if error is given, sets it to
// "Could not <action> <path>: <system message>". Callable from any thread.
class TextFile {
public:
    static std::optional<std::string> Read(const std::filesystem::path& path,
                                           std::string* error = nullptr);

    // Creates or truncates the file, then writes. A crash midway can leave it torn.
    static bool Write(const std::filesystem::path& path, std::string_view text,
                      std::string* error = nullptr);

    // Replaces the file so that a crash or power cut leaves the old text or the new, never a
    // torn file: writes "<name>.tmp-<random>" beside it, flushes that to disk, renames it
    // over the target and flushes the folder. On failure the temporary is removed. If only
    // the last flush of the folder fails, the target already holds the new text but false is
    // returned, since it may not survive a power cut. Concurrent calls for one path leave one
    // caller's text whole. The new file gets the default mode (0666 less the umask).
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view text,
                                std::string* error = nullptr);

    // Removes the "<name>.tmp-*" files beside path that a crash left behind; returns how many.
    // Call it before writes to path begin: it would also remove a write in progress.
    static int RemoveStaleTemporaries(const std::filesystem::path& path,
                                      std::string* error = nullptr);
};

}  // namespace Engine
